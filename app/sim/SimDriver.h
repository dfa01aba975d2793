#pragma once
// The headless driver: runs the game on virtual clocks as fast as it can,
// following a script, and writes the state as JSON.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "app/sim/ScriptRunner.h"
#include "app/sim/SimRecorder.h"
#include "app/sim/SimScript.h"

namespace app {

struct SimOptions {
    HostOptions host;
    double seconds = 10.0;
    int fps = 60;
    std::filesystem::path script;
    std::filesystem::path dump;
    std::filesystem::path trace;
    std::filesystem::path log;  // every log line with its game time; empty: none
    // Called after every frame with the game time and the script line run
    // last (0 before the first); the tests note it to say where a run hung.
    std::function<void(double time, int line)> onFrame;
};

// How scripted input reaches the game. The default one drives the UI input
// and the joystick of the engine's canvas; tests may supply their own.
class SimInput {
public:
    virtual ~SimInput() = default;
    virtual void Joystick(GameHost& host, float x, float z) = 0;
    // Presses and releases the named UI object; false when there is none.
    virtual bool Tap(GameHost& host, const std::string& target) = 0;
    virtual void Pointer(GameHost& host, SimCommand::Kind kind, float x, float y, int pointer) = 0;
};

struct SimFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SimDriver {
public:
    SimDriver(SimOptions options, std::vector<SimCommand> script);
    ~SimDriver();

    // Runs to the end; throws SimFailure when a command cannot be carried out.
    void Run();
    GameHost& host() { return *host_; }
    double time() const;

    // The state as the dump and the trace show it: the host's, with the
    // sounds played and haptic pulses given so far.
    nlohmann::json State();
    static nlohmann::json StateOf(GameHost& host);

    void SetInput(std::unique_ptr<SimInput> input) { runner_->SetInput(std::move(input)); }

private:
    SimOptions options_;
    // Before the host: it hears the host's first lines and outlives its last.
    std::unique_ptr<SimRecorder> recorder_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<ScriptRunner> runner_;
};

std::unique_ptr<SimInput> MakeCanvasInput();

}  // namespace app
