#pragma once
// The headless driver's script: one JSON object per line, each with "at"
// (game seconds) and "do". Parsing checks every line before anything runs.
#include <filesystem>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct SimCommand {
    enum class Kind { Joystick, Tap, Press, Drag, Release, App, Clock, Ads, WalkTo, Dump, Pref, Charm };
    Kind kind;
    double at = 0.0;
    int line = 0;
    // joystick
    float x = 0.0f, z = 0.0f;
    // press / drag / release (screen pixels)
    float screenX = 0.0f, screenY = 0.0f;
    int pointer = 0;
    // tap target, app event, walk-to object, dump file, ads outcome
    std::string text;
    // clock advance (seconds), walk-to distance
    double amount = 0.0;
    std::optional<bool> adsReady;
    // pref: the key is in text; what is stored under it (nothing: delete it)
    std::optional<std::variant<int32_t, float, std::string>> prefValue;
};

struct SimScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SimScript {
public:
    // Throws SimScriptError naming the file, the line number and the fault.
    static std::vector<SimCommand> Parse(const std::string& text, const std::string& fileName);
    static std::vector<SimCommand> Load(const std::filesystem::path& file);
};

}  // namespace app
