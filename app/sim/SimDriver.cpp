#include "app/sim/SimDriver.h"

#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/FileError.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/PreferencesJson.h"
#include "engine/platform/Preferences.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerData.h"

namespace app {

using nlohmann::json;

SimDriver::SimDriver(SimOptions options, std::vector<SimCommand> script) : options_(std::move(options)) {
    if (options_.fps <= 0) throw SimFailure("--fps must be positive");
    options_.host.headless = true;
    try {
        recorder_ = std::make_unique<SimRecorder>(options_.log);
    } catch (const std::runtime_error& e) {
        throw SimFailure(e.what());
    }
    // The dump's "log" is this run's errors: a run earlier in the same
    // process (a test program, a bot restarting the game) must not leak its
    // errors into this one.
    engine::Log::ClearErrors();
    host_ = std::make_unique<GameHost>(options_.host);
    // Nothing draws the headless run: what only shows is not worked out.
    host_->world().SetDrawn(false);
    recorder_->SetClock([this] { return time(); });
    runner_ = std::make_unique<ScriptRunner>(*host_, std::move(script), [this] { return time(); });
    runner_->SetState([this] { return State(); });
}

SimDriver::~SimDriver() {
    runner_.reset();
    // Lines written while the host goes take the last frame's time.
    if (recorder_) recorder_->SetClock(nullptr);
    host_.reset();
}

double SimDriver::time() const { return host_->world().time().time; }

void SimDriver::Run() {
    const float dt = 1.0f / static_cast<float>(options_.fps);
    std::optional<engine::OutputFile> trace;
    // Every failure of the trace file is the run's failure; a trace that could
    // not be written whole is never moved into place.
    auto onTrace = [&](auto&& action) {
        try {
            action();
        } catch (const engine::FileError& e) {
            trace.reset();
            throw SimFailure(std::string("--trace: ") + e.what());
        }
    };
    if (!options_.trace.empty()) onTrace([&] { trace.emplace(options_.trace); });
    int lastTraceSecond = -1;
    try {
        while (!host_->quitting()) {
            runner_->RunDue();
            if (host_->quitting() || time() >= options_.seconds - 1e-9) break;
            runner_->StepWalk();
            host_->Step(dt);
            if (!host_->sceneFailure().empty()) throw SimFailure(host_->sceneFailure());
            recorder_->SetTime(time());
            if (options_.onFrame) options_.onFrame(time(), runner_->lastLine());
            if (trace && static_cast<int>(std::floor(time())) > lastTraceSecond) {
                lastTraceSecond = static_cast<int>(std::floor(time()));
                onTrace([&] { trace->Write(ScriptRunner::JsonText(State(), -1) + "\n"); });
            }
        }
    } catch (...) {
        // A run cut short by a failing line keeps its trace up to there.
        try {
            if (trace) trace->Commit();
        } catch (const engine::FileError&) {
        }
        throw;
    }
    // The end of the run is the player closing the game: the quit event runs
    // (and with it the save), so a second run on the folder carries on.
    host_->Quit();
    if (trace) onTrace([&] { trace->Commit(); });
    if (!options_.dump.empty()) ScriptRunner::WriteJson(options_.dump, State(), "--dump");
}

json SimDriver::State() {
    json j = StateOf(*host_);
    j["sounds"] = recorder_->Sounds();
    j["haptics"] = recorder_->Haptics();
    return j;
}

json SimDriver::StateOf(GameHost& host) {
    engine::World& w = host.world();
    json j = json::object();
    j["time"] = w.time().time;
    j["frame"] = w.time().frameCount;
    j["prefs"] = engine::PreferencesJson::Dump(engine::Preferences::Store()->Snapshot());
    json log = json::array();
    for (auto& line : engine::Log::Errors()) log.push_back(line.text);
    j["log"] = log;
    j["cash"] = game::PlayerData::Cash();
    j["currentLevel"] = game::PlayerData::CurrentLevel();
    json scene = json::array();
    if (auto* levels = w.FindObjectOfType<game::LevelManager>(); levels && levels->playzone) {
        for (auto& child : levels->playzone->children())
            if (child->activeInHierarchy()) scene.push_back(child->name());
    }
    j["scene"] = scene;
    // Each subsystem reports its own part ("cash", "currentLevel", "keeper", "scene", ...).
    json sections = engine::StateReport::Collect();
    for (auto& [name, value] : sections.items()) j[name] = value;
    return j;
}

}  // namespace app
