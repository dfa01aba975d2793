#include "app/sim/ScriptRunner.h"

#include <cmath>

#include "app/sim/SimDriver.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/FileError.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/player/ICharmTarget.h"
#include "game/player/Player.h"

namespace app {

using nlohmann::json;

namespace {

// A walk's target: the first active object of the name, or with "Name/Child"
// the child below it (the pens all have a "PenEntry", say).
engine::GameObject* WalkTarget(engine::World& w, const std::string& object) {
    const auto slash = object.find('/');
    engine::GameObject* found = w.Find(std::string_view(object).substr(0, slash));
    if (found && slash != std::string::npos) found = found->FindChild(std::string_view(object).substr(slash + 1));
    return found && found->activeInHierarchy() ? found : nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(GameHost& host, std::vector<SimCommand> script, std::function<double()> clock)
    : host_(host), script_(std::move(script)), clock_(std::move(clock)), input_(MakeCanvasInput()) {
    appEvents_ = [this](const std::string& event) {
        if (event == "pause") host_.Pause();
        else if (event == "resume") host_.Resume();
        else if (event == "focus-lost") host_.FocusLost();
        else if (event == "focus-gained") host_.FocusGained();
        else if (event == "quit") host_.Quit();
    };
    state_ = [this] { return SimDriver::StateOf(host_); };
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::SetInput(std::unique_ptr<SimInput> input) { input_ = std::move(input); }

std::string ScriptRunner::JsonText(const json& j, int indent) {
    // Texts reach the state from outside (a damaged save's strings, a stored
    // preference, a content file's error quoting a raw byte) and need not be
    // UTF-8; a bad sequence is written as U+FFFD rather than failing the dump.
    return j.dump(indent, ' ', false, json::error_handler_t::replace);
}

void ScriptRunner::WriteJson(const std::filesystem::path& file, const json& j, const std::string& what) {
    try {
        engine::OutputFile::WriteWhole(file, JsonText(j, 2) + "\n");
    } catch (const engine::FileError& e) {
        throw SimFailure(what + ": " + e.what());
    }
}

std::string ScriptRunner::RepeatableStart(HostOptions& host, const std::string& clock) {
    if (!clock.empty()) {
        std::string error;
        auto start = engine::DateTime::TryParseIso8601(clock, &error);
        if (!start) return error;
        host.clockStart = *start;
    } else {
        host.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    }
    if (host.seed == 0) host.seed = 1;
    return "";
}

void ScriptRunner::RunDue() {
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
        if (host_.quitting()) break;
    }
}

void ScriptRunner::Execute(const SimCommand& c) {
    using K = SimCommand::Kind;
    switch (c.kind) {
        case K::Joystick:
            walk_.active = false;
            input_->Joystick(host_, c.x, c.z);
            break;
        case K::Tap:
            if (!input_->Tap(host_, c.text))
                throw SimFailure("script line " + std::to_string(c.line) + ": no UI object \"" + c.text + "\" to tap");
            break;
        case K::Press:
        case K::Drag:
        case K::Release:
            input_->Pointer(host_, c.kind, c.screenX, c.screenY, c.pointer);
            break;
        case K::App:
            appEvents_(c.text);
            break;
        case K::Clock:
            if (!host_.fakeClock())
                throw SimFailure("script line " + std::to_string(c.line) + ": the wall clock is real; pass --clock");
            host_.fakeClock()->Advance(c.amount);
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
            engine::GameObject* target = host_.world().Find(c.text);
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
            WriteJson(c.text, state_(), "script line " + std::to_string(c.line));
            break;
    }
}

// Steers the joystick at the object, one frame at a time, until the keeper
// is close enough.
void ScriptRunner::StepWalk() {
    if (!walk_.active) return;
    engine::World& w = host_.world();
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
    // The keeper is held (a camera flight to a purchase or a landmark hides
    // the joystick): the walk waits, as a player's thumb would, within its 60 s.
    if (!w.FindObjectOfType<engine::FloatingJoystick>()) {
        if (time() - walk_.startedAt > 60.0)
            throw SimFailure("script line " + std::to_string(walk_.line) + ": walk-to \"" + walk_.object +
                             "\": the keeper was held for 60 s");
        return;
    }
    const glm::vec3 from = keeper->transform().position(), to = target->transform().position();
    glm::vec3 d = to - from;
    d.y = 0.0f;
    const float dist = glm::length(d);
    if (dist <= walk_.within) {
        walk_.active = false;
        input_->Joystick(host_, 0.0f, 0.0f);
        return;
    }
    if (time() - walk_.startedAt > 60.0)
        throw SimFailure("script line " + std::to_string(walk_.line) + ": walk-to \"" + walk_.object +
                         "\": still " + std::to_string(dist) + " away after 60 s");
    glm::vec3 aim = WalkAim(from, to) - from;
    aim.y = 0.0f;
    if (glm::length(aim) < 1e-4f) aim = d;
    aim = glm::normalize(aim);
    input_->Joystick(host_, aim.x, aim.z);
}

glm::vec3 ScriptRunner::WalkAim(const glm::vec3& from, const glm::vec3& to) {
    constexpr double ReplanEvery = 0.5;  // game seconds; the target may move
    constexpr float CornerReached = 0.4f;
    auto* nav = host_.world().FindSystem<engine::NavigationSystem>();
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

}  // namespace app
