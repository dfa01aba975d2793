// libFuzzer target for the sim script parser: any text is read into commands
// or refused with a SimScriptError naming a line; every command read carries
// values within the ranges the driver relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/sim/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<app::SimCommand> commands;
    try {
        commands = app::SimScript::Parse(text, "fuzz.jsonl");
    } catch (const app::SimScriptError& e) {
        if (std::string(e.what()).rfind("fuzz.jsonl:", 0) != 0) std::abort();  // every fault names its line
        return 0;
    }
    using K = app::SimCommand::Kind;
    double lastAt = 0.0;
    for (const auto& c : commands) {
        if (!(c.at >= 0.0 && c.at <= 1e6) || c.at < lastAt || c.line < 1) std::abort();
        lastAt = c.at;
        switch (c.kind) {
            case K::Joystick:
                if (!(std::abs(c.x) <= 1.0f && std::abs(c.z) <= 1.0f)) std::abort();
                break;
            case K::Press:
            case K::Drag:
            case K::Release:
                if (!std::isfinite(c.screenX) || !std::isfinite(c.screenY) || c.pointer < 0 || c.pointer > 9) std::abort();
                break;
            case K::Clock:
            case K::WalkTo:
            case K::Charm:
                if (!std::isfinite(c.amount) || c.amount < 0.0) std::abort();
                break;
            default:
                break;
        }
    }
    return 0;
}
