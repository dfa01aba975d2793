#pragma once
// SimRecorder: what a headless run logs, plays and pulses, each stamped with
// the game time it happened at. While it lives it is the run's audio back end
// (a recording one: nothing is heard) and haptics back end, and a log sink
// that writes every line to the --log file as it comes, so a run that is cut
// short still leaves every line written before.
//
// Lines may come from the interval timer's thread; they take the game time
// of the last frame the main thread finished.
#include <filesystem>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

namespace app {

class SimRecorder {
public:
    // An empty logFile writes no log. Throws std::runtime_error when the file
    // cannot be created.
    explicit SimRecorder(const std::filesystem::path& logFile);
    ~SimRecorder();
    SimRecorder(const SimRecorder&) = delete;
    SimRecorder& operator=(const SimRecorder&) = delete;

    // Where the main thread reads the game time (the world's clock, as the
    // frame running now sees it). Set on the main thread.
    void SetClock(std::function<double()> clock);
    // The game time other threads see: the driver calls this after each frame.
    void SetTime(double seconds);

    // Every clip played: [{"time": t, "clip": name}], oldest first.
    nlohmann::json Sounds() const;
    // Every haptic pulse: [{"time": t, "ms": length}], oldest first.
    nlohmann::json Haptics() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    int sink_ = 0;
};

}  // namespace app
