#pragma once
// A timer that raises Elapsed after Interval milliseconds, again and again
// while AutoReset is on, once otherwise (it then stops itself). Elapsed
// handlers run on the timer worker thread, never on the caller's, so they must
// only touch thread-safe state (atomics). The time base is the WallClock's
// source: a monotonic clock for the real one, the fake clock's own time in
// tests (see FakeWallClock for how advancing it delivers elapses).
//
// Stop() prevents further elapses but does not wait for a handler already
// running; Dispose() (also run by the destructor) removes the handlers and waits
// for a running one to return, unless it is called from that handler.
#include <memory>

#include "engine/platform/DateTime.h"
#include "engine/platform/TimerScheduler.h"

namespace engine {

class IntervalTimer {
public:
    using Handler = TimerScheduler::Handler;

    // Throws std::invalid_argument unless 0 < intervalMs <= 2^31 - 1.
    explicit IntervalTimer(double intervalMs = 100.0, bool autoReset = true);
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    double Interval() const;
    // Changing the interval of a running timer restarts its count from now.
    void SetInterval(double intervalMs);
    bool AutoReset() const;
    void SetAutoReset(bool autoReset);
    bool Enabled() const;

    // Starting a running timer changes nothing. Both throw std::logic_error
    // after Dispose.
    void Start();
    void Stop();
    void Dispose();
    bool Disposed() const;

    // Returns an id for RemoveElapsedHandler. Handlers run in the order added.
    int AddElapsedHandler(Handler handler);
    void RemoveElapsedHandler(int id);

private:
    void ThrowIfDisposed(const char* what) const;

    std::shared_ptr<TimerScheduler> scheduler_;
    std::shared_ptr<TimerScheduler::TimerState> state_;
};

}  // namespace engine
