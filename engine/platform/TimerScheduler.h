#pragma once
// The one worker thread behind every IntervalTimer. Timers queue their due
// times here; the worker sleeps until the earliest one (on the real clock) or
// until a FakeWallClock advance asks it to deliver everything up to a time.
// Reached through WallClock::Scheduler; game code uses IntervalTimer.
// In the browser the page has one thread: there is no worker, the main loop
// calls PollDue once a frame, and a fake advance delivers on the caller's
// thread before it returns.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/WallClockSource.h"

namespace engine {

class FakeWallClock;

class TimerScheduler : public std::enable_shared_from_this<TimerScheduler> {
public:
    using Handler = std::function<void(const DateTime& signalTime)>;

    // One timer's settings; every field is guarded by the scheduler's mutex.
    struct TimerState {
        double intervalMs = 100.0;
        bool autoReset = true;
        bool enabled = false;
        bool disposed = false;
        uint64_t generation = 0;  // bumped on every stop or restart: older queue entries are void
        int running = 0;          // handlers in progress on the worker
        std::vector<std::pair<int, Handler>> handlers;
        int nextHandler = 1;
    };

    explicit TimerScheduler(std::shared_ptr<WallClockSource> source);
    ~TimerScheduler();
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    std::mutex& Mutex() { return mutex_; }
    // With the mutex held: queue the state's next elapse one interval from now.
    void ScheduleLocked(const std::shared_ptr<TimerState>& state);
    // With the mutex held: void queued elapses of the state.
    void CancelLocked(TimerState& state) { ++state.generation; }
    // With the mutex held: wait until no handler of the state runs (returns at
    // once on the worker thread itself, where waiting would never end).
    void WaitIdleLocked(std::unique_lock<std::mutex>& lock, TimerState& state);

    // Called by WallClock::SetSource (under the clock's lock).
    void SetSource(std::shared_ptr<WallClockSource> source);
    // Delivers every elapse due up to `targetTicks` of the fake clock, moving
    // the clock to each due time in turn, then to the target.
    void AdvanceFake(FakeWallClock& clock, int64_t targetTicks);

    bool OnWorkerThread() const { return std::this_thread::get_id() == workerId_; }

#ifdef __EMSCRIPTEN__
    // Runs every elapse due by now on the real clock (the fake one delivers as it advances).
    void PollDue();
#endif

private:
    struct Key {
        int64_t due;
        uint64_t order;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : order < o.order; }
    };
    struct Entry {
        std::weak_ptr<TimerState> state;
        uint64_t generation;
    };

    void EnsureWorkerLocked();
    void Run();
    // With the mutex held: runs the queued elapses due by targetTicks of the
    // fake clock, moving the clock to each due time, then to the target.
    // False when the scheduler was destroyed on the way (see FireFirstLocked).
    bool DeliverFakeLocked(std::unique_lock<std::mutex>& lock, FakeWallClock& clock, int64_t targetTicks);
    // Runs the first queued elapse. False when a handler let go of the last
    // timer and this scheduler was destroyed on the way: the worker must then
    // return without touching any member.
    bool FireFirstLocked(std::unique_lock<std::mutex>& lock, int64_t now);
    void PushLocked(const std::shared_ptr<TimerState>& state, int64_t due);
    static int64_t IntervalTicks(const TimerState& state);

    std::mutex mutex_;
    std::mutex advanceMutex_;  // one fake advance at a time
    std::condition_variable wake_;
    std::condition_variable done_;
    std::shared_ptr<WallClockSource> source_;
    std::map<Key, Entry> queue_;
    uint64_t nextOrder_ = 0;
    uint64_t advanceRequested_ = 0;
    uint64_t advanceDone_ = 0;
    int64_t advanceTarget_ = 0;
    FakeWallClock* advanceClock_ = nullptr;
    bool quit_ = false;
    std::thread worker_;
    std::thread::id workerId_;
};

}  // namespace engine
