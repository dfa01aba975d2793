#include "app/sim/SimDriver.h"

#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/FileError.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/PreferencesJson.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ads/AdsManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerData.h"
#include "game/player/ICharmTarget.h"
#include "game/player/Player.h"

namespace app {

using nlohmann::json;

SimDriver::SimDriver(SimOptions options, std::vector<SimCommand> script)
    : options_(std::move(options)), script_(std::move(script)) {
    if (options_.fps <= 0) throw SimFailure("--fps must be positive");
    options_.host.headless = true;
    try {
        recorder_ = std::make_unique<SimRecorder>(options_.log);
    } catch (const std::runtime_error& e) {
        throw SimFailure(e.what());
    }
    host_ = std::make_unique<GameHost>(options_.host);
    recorder_->SetClock([this] { return time(); });
    input_ = MakeCanvasInput();
}

SimDriver::~SimDriver() {
    // Lines written while the host goes take the last frame's time.
    if (recorder_) recorder_->SetClock(nullptr);
    host_.reset();
}

double SimDriver::time() const { return host_->world().time().time; }

namespace {

// Texts reach the state from outside (a damaged save's strings, a stored
// preference, a content file's error quoting a raw byte) and need not be
// UTF-8; a bad sequence is written as U+FFFD rather than failing the dump.
std::string JsonText(const json& j, int indent) { return j.dump(indent, ' ', false, json::error_handler_t::replace); }

// A walk's target: the first active object of the name, or with "Name/Child"
// the child below it (the pens all have a "PenEntry", say).
engine::GameObject* WalkTarget(engine::World& w, const std::string& object) {
    const auto slash = object.find('/');
    engine::GameObject* found = w.Find(std::string_view(object).substr(0, slash));
    if (found && slash != std::string::npos) found = found->FindChild(std::string_view(object).substr(slash + 1));
    return found && found->activeInHierarchy() ? found : nullptr;
}

}  // namespace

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
            // Commands due now run before the frame that follows them.
            while (next_ < script_.size() && script_[next_].at <= time() + 1e-9) {
                const SimCommand& c = script_[next_++];
                // Whatever fails while a line runs is that line's failure.
                try {
                    Execute(c);
                } catch (const SimFailure&) {
                    throw;
                } catch (const std::exception& e) {
                    throw SimFailure("script line " + std::to_string(c.line) + ": " + e.what());
                }
                if (host_->quitting()) break;
            }
            if (host_->quitting() || time() >= options_.seconds - 1e-9) break;
            StepWalk();
            host_->Step(dt);
            if (!host_->sceneFailure().empty()) throw SimFailure(host_->sceneFailure());
            recorder_->SetTime(time());
            if (trace && static_cast<int>(std::floor(time())) > lastTraceSecond) {
                lastTraceSecond = static_cast<int>(std::floor(time()));
                onTrace([&] { trace->Write(JsonText(State(), -1) + "\n"); });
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
    if (!options_.dump.empty()) WriteJson(options_.dump, State(), "--dump");
}

void SimDriver::Execute(const SimCommand& c) {
    using K = SimCommand::Kind;
    switch (c.kind) {
        case K::Joystick:
            walk_.active = false;
            input_->Joystick(*host_, c.x, c.z);
            break;
        case K::Tap:
            if (!input_->Tap(*host_, c.text))
                throw SimFailure("script line " + std::to_string(c.line) + ": no UI object \"" + c.text + "\" to tap");
            break;
        case K::Press:
        case K::Drag:
        case K::Release:
            input_->Pointer(*host_, c.kind, c.screenX, c.screenY, c.pointer);
            break;
        case K::App:
            if (c.text == "pause") host_->Pause();
            else if (c.text == "resume") host_->Resume();
            else if (c.text == "focus-lost") host_->FocusLost();
            else if (c.text == "focus-gained") host_->FocusGained();
            else if (c.text == "quit") host_->Quit();
            break;
        case K::Clock:
            if (!host_->fakeClock())
                throw SimFailure("script line " + std::to_string(c.line) + ": the wall clock is real; pass --clock");
            host_->fakeClock()->Advance(c.amount);
            break;
        case K::Ads: {
            auto& ads = engine::AdsManager::Instance();
            if (c.adsReady) ads.SetRewardedReady(*c.adsReady);
            if (c.text == "watched") ads.SetRewardedOutcome(engine::RewardedOutcome::Watched);
            if (c.text == "closed") ads.SetRewardedOutcome(engine::RewardedOutcome::Closed);
            break;
        }
        case K::WalkTo:
            walk_ = {true, c.text, c.amount, time(), c.line, {}, {}, 0, -1.0};
            StepWalk();
            break;
        case K::Pref:
            // As the game writes a preference: into the store, flushed with the
            // game's own changes when it is paused or quits.
            if (!c.prefValue) engine::Preferences::DeleteKey(c.text);
            else if (auto* i = std::get_if<int32_t>(&*c.prefValue)) engine::Preferences::SetInt(c.text, *i);
            else if (auto* f = std::get_if<float>(&*c.prefValue)) engine::Preferences::SetFloat(c.text, *f);
            else engine::Preferences::SetString(c.text, std::get<std::string>(*c.prefValue));
            break;
        case K::Charm: {
            // What a hit of the keeper's charm does to a dinosaur, wherever the keeper is.
            engine::GameObject* target = host_->world().Find(c.text);
            if (!target)
                throw SimFailure("script line " + std::to_string(c.line) + ": charm: no active object \"" + c.text + "\"");
            game::ICharmTarget* dino = nullptr;
            for (auto& component : target->components())
                if ((dino = dynamic_cast<game::ICharmTarget*>(component.get()))) break;
            if (!dino)
                throw SimFailure("script line " + std::to_string(c.line) + ": charm: \"" + c.text + "\" is not a dinosaur");
            // Only what the keeper itself would charm: the script skips the
            // chase, not the rules.
            game::Player* keeper = game::Player::Instance();
            if (!keeper) throw SimFailure("script line " + std::to_string(c.line) + ": charm: there is no keeper");
            if (std::string why = keeper->WhyNotCharm(*dino); !why.empty())
                throw SimFailure("script line " + std::to_string(c.line) + ": charm: refused: " + why);
            dino->TakeDamage(static_cast<float>(c.amount));
            break;
        }
        case K::Dump:
            WriteJson(c.text, State(), "script line " + std::to_string(c.line));
            break;
    }
}

// Steers the joystick straight at the object, one frame at a time, until the
// keeper is close enough.
void SimDriver::StepWalk() {
    if (!walk_.active) return;
    engine::World& w = host_->world();
    engine::GameObject* target = WalkTarget(w, walk_.object);
    if (!target)
        throw SimFailure("script line " + std::to_string(walk_.line) + ": walk-to: no active object \"" + walk_.object + "\"");
    if (!walk_.keeper) {
        for (auto* t : w.FindObjectsOfType<engine::Transform>())
            if (t->gameObject().CompareTag("Player")) {
                walk_.keeper = &t->gameObject();
                break;
            }
    }
    engine::GameObject* keeper = walk_.keeper.Get();
    if (!keeper) throw SimFailure("script line " + std::to_string(walk_.line) + ": walk-to: there is no keeper (tag \"Player\")");
    const glm::vec3 from = keeper->transform().position(), to = target->transform().position();
    glm::vec3 d = to - from;
    d.y = 0.0f;
    const float dist = glm::length(d);
    if (dist <= walk_.within) {
        walk_.active = false;
        input_->Joystick(*host_, 0.0f, 0.0f);
        return;
    }
    if (time() - walk_.startedAt > 60.0)
        throw SimFailure("script line " + std::to_string(walk_.line) + ": walk-to \"" + walk_.object +
                         "\": still " + std::to_string(dist) + " away after 60 s");
    glm::vec3 aim = WalkAim(from, to) - from;
    aim.y = 0.0f;
    if (glm::length(aim) < 1e-4f) aim = d;
    aim = glm::normalize(aim);
    input_->Joystick(*host_, aim.x, aim.z);
}

glm::vec3 SimDriver::WalkAim(const glm::vec3& from, const glm::vec3& to) {
    constexpr double ReplanEvery = 0.5;  // game seconds; the target may move
    constexpr float CornerReached = 0.4f;
    auto* nav = host_->world().FindSystem<engine::NavigationSystem>();
    if (!nav || nav->tileCount() == 0) return to;
    if (walk_.plannedAt < 0 || time() - walk_.plannedAt >= ReplanEvery) {
        walk_.plannedAt = time();
        walk_.corner = 1;  // the first corner is where the keeper stands
        if (nav->CalculatePath(from, to, engine::NavMesh::AllAreas, walk_.corners) == engine::NavMeshPathStatus::PathInvalid)
            walk_.corners.clear();
    }
    auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    while (walk_.corner < walk_.corners.size() &&
           glm::length(flat(walk_.corners[walk_.corner]) - flat(from)) < CornerReached)
        ++walk_.corner;
    // No path (the keeper or the target off the mesh), or at its end: straight on.
    return walk_.corner < walk_.corners.size() ? walk_.corners[walk_.corner] : to;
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

void SimDriver::WriteJson(const std::filesystem::path& file, const json& j, const std::string& what) {
    try {
        engine::OutputFile::WriteWhole(file, JsonText(j, 2) + "\n");
    } catch (const engine::FileError& e) {
        throw SimFailure(what + ": " + e.what());
    }
}

}  // namespace app
