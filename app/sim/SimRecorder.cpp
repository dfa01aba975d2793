/*
 * Stamps sounds, haptic pulses and log lines with game time and gathers them in one block of
 * shared state. The constructor installs an audio back end, a haptics back end and a log sink,
 * each owning a reference to that block, so a callback never depends on the recorder object
 * itself. One mutex guards the lists, the log file and the clock function; the last frame's time
 * is atomic and needs no lock. The destructor unhooks all three before it closes the file.
 */
#include "app/sim/SimRecorder.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/Haptics.h"

namespace app {

struct SimRecorder::Shared {
    // Taken when the block is built, so the thread that constructs the recorder counts as the main
    // one.
    std::thread::id mainThread = std::this_thread::get_id();
    std::function<double()> clock;  // main thread only
    std::atomic<double> time{0.0};  // the last frame's end, for other threads

    // Callers hold the mutex, as SetClock may replace the function. The clock must therefore not
    // log or play anything itself, or it would lock the same mutex twice. If the last frame ended
    // at 2.000 and the running one is at 2.016, the main thread gets 2.016 and another thread
    // 2.000.
    double Now() const { return clock && std::this_thread::get_id() == mainThread ? clock() : time.load(); }
    mutable std::mutex mutex;
    std::vector<std::pair<double, std::string>> sounds;
    std::vector<std::pair<double, int>> pulses;
    FILE* log = nullptr;

    void Sound(const std::string& clip) {
        std::lock_guard lock(mutex);
        sounds.emplace_back(Now(), clip);
    }
    void Pulse(int ms) {
        std::lock_guard lock(mutex);
        pulses.emplace_back(Now(), ms);
    }
    void Line(const engine::LogLine& line) {
        // Indexed by the level's numeric value, so the order must match the enum, and a new level
        // needs an entry here.
        static const char* levels[] = {"info", "warning", "error"};
        std::lock_guard lock(mutex);
        // Null without a log file and after the destructor has closed it; tested under the lock so
        // that a late line cannot reach a closed file.
        if (!log) return;
        std::string text = line.text;
        if (!line.context.empty()) text += " (" + line.context + ")";
        std::fprintf(log, "%.3f [%s] %s\n", Now(), levels[static_cast<int>(line.level)], text.c_str());
        std::fflush(log);  // a run killed mid-way keeps every line written before
    }
};

namespace {

// Records like the tests' back end and keeps the played clips for the dump.
class SimAudioBackend final : public engine::RecordingAudioBackend {
public:
    explicit SimAudioBackend(std::shared_ptr<SimRecorder::Shared> shared) : shared_(std::move(shared)) {}
    // The clip is noted first, so it is listed whatever the base class returns.
    bool Play(int sourceId, const engine::AudioClip& clip, float volume) override {
        shared_->Sound(clip.Name());
        return RecordingAudioBackend::Play(sourceId, clip, volume);
    }

private:
    std::shared_ptr<SimRecorder::Shared> shared_;
};

class SimHaptics final : public engine::HapticsBackend {
public:
    explicit SimHaptics(std::shared_ptr<SimRecorder::Shared> shared) : shared_(std::move(shared)) {}
    void Vibrate(int milliseconds) override { shared_->Pulse(milliseconds); }

private:
    std::shared_ptr<SimRecorder::Shared> shared_;
};

}  // namespace

SimRecorder::SimRecorder(const std::filesystem::path& logFile) : shared_(std::make_shared<Shared>()) {
    if (!logFile.empty()) {
        // Opened before anything global is installed: when this throws, the destructor does not
        // run, and there is nothing to unhook.
        shared_->log = std::fopen(logFile.c_str(), "w");
        if (!shared_->log) throw std::runtime_error("cannot write the log " + logFile.string());
    }
    engine::AudioSystem::SetBackend(std::make_unique<SimAudioBackend>(shared_));
    engine::Haptics::SetBackend(std::make_shared<SimHaptics>(shared_));
    std::shared_ptr<Shared> shared = shared_;
    sink_ = engine::Log::AddSink([shared](const engine::LogLine& line) { shared->Line(line); });
}

SimRecorder::~SimRecorder() {
    engine::Log::RemoveSink(sink_);
    engine::Haptics::SetBackend(nullptr);
    engine::AudioSystem::Reset();
    std::lock_guard lock(shared_->mutex);
    if (shared_->log) std::fclose(shared_->log);
    shared_->log = nullptr;
}

void SimRecorder::SetClock(std::function<double()> clock) {
    std::lock_guard lock(shared_->mutex);
    // An empty function makes the main thread use the stored time as well; the driver relies on
    // this before it destroys the host that its clock reads.
    shared_->clock = std::move(clock);
}

void SimRecorder::SetTime(double seconds) { shared_->time.store(seconds); }

nlohmann::json SimRecorder::Sounds() const {
    nlohmann::json out = nlohmann::json::array();
    std::lock_guard lock(shared_->mutex);
    for (const auto& [time, clip] : shared_->sounds) out.push_back({{"time", time}, {"clip", clip}});
    return out;
}

nlohmann::json SimRecorder::Haptics() const {
    nlohmann::json out = nlohmann::json::array();
    std::lock_guard lock(shared_->mutex);
    for (const auto& [time, ms] : shared_->pulses) out.push_back({{"time", time}, {"ms", ms}});
    return out;
}

}  // namespace app
