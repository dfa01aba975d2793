#pragma once
// ScriptRunner: carries out a script's lines at their times on a running
// game. The headless driver and the window both drive one, so a script plays
// the same in either: the front end steps the game and says what time its
// script clock shows; the runner runs the lines due by then and steers a
// walk-to one frame further.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "app/sim/SimScript.h"
#include "engine/scene/GameObject.h"

namespace app {

class SimInput;

class ScriptRunner {
public:
    // clock: the script's time in seconds (the sim's game time; the window's
    // fixed steps). The runner starts with the canvas input.
    ScriptRunner(GameHost& host, std::vector<SimCommand> script, std::function<double()> clock);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void SetInput(std::unique_ptr<SimInput> input);
    // How an "app" line reaches the front end (default: the host's events).
    void SetAppEvents(std::function<void(const std::string& event)> onEvent) { appEvents_ = std::move(onEvent); }
    // What a "dump" line writes (default: the host's state).
    void SetState(std::function<nlohmann::json()> state) { state_ = std::move(state); }

    // Runs every line due by now, in order; stops at a line that quits the
    // game. Throws SimFailure naming the line that failed.
    void RunDue();
    // Steers a running walk-to one frame further; call before each step.
    void StepWalk();
    bool finished() const { return next_ >= script_.size() && !walk_.active; }
    // The line of the command run last (0 before the first).
    int lastLine() const { return next_ > 0 ? script_[next_ - 1].line : 0; }

    // Writes JSON beside the file and renames it into place; a failure is a
    // SimFailure starting with `what` (the option or the script line).
    static void WriteJson(const std::filesystem::path& file, const nlohmann::json& j, const std::string& what);
    // JSON text; a text that is not UTF-8 has each bad sequence replaced.
    static std::string JsonText(const nlohmann::json& j, int indent);
    // A start that plays the same each run: the wall clock from `clock`
    // (ISO 8601; empty: 2026-01-01T12:00:00Z) following game time, and seed
    // 0 taken as 1. Returns what is wrong with `clock`, or "".
    static std::string RepeatableStart(HostOptions& host, const std::string& clock);

private:
    void Execute(const SimCommand& c);
    // Where the keeper steers for: along the navigation mesh where there is
    // one between it and the target, else straight at the target.
    glm::vec3 WalkAim(const glm::vec3& from, const glm::vec3& to);
    double time() const { return clock_(); }

    GameHost& host_;
    std::vector<SimCommand> script_;
    std::function<double()> clock_;
    std::unique_ptr<SimInput> input_;
    std::function<void(const std::string&)> appEvents_;
    std::function<nlohmann::json()> state_;
    size_t next_ = 0;
    struct Walk {
        bool active = false;
        std::string object;
        double within = 1.5;
        double startedAt = 0.0;
        int line = 0;
        engine::Ref<engine::GameObject> keeper;  // found once per walk
        std::vector<glm::vec3> corners;           // the path along the mesh, if there is one
        size_t corner = 0;                        // the corner steered for
        double plannedAt = -1.0;
    } walk_;
};

}  // namespace app
