#pragma once
// TimerPlus: a wall-clock interval timer that also knows when it is due next,
// so a panel can show the time left. The elapsed notification comes on the
// timer worker thread; the due time is one 64-bit value, read and written
// atomically.
#include <atomic>
#include <cstdint>

#include "engine/platform/DateTime.h"
#include "engine/platform/IntervalTimer.h"

namespace game {

class TimerPlus : public engine::IntervalTimer {
public:
    TimerPlus();
    ~TimerPlus();
    TimerPlus(const TimerPlus&) = delete;
    TimerPlus& operator=(const TimerPlus&) = delete;

    // DueTime = now + Interval, then the count starts.
    void Start();
    // Seconds until DueTime; negative once it has passed.
    double TimeLeft() const;
    // Removes the due-time handler and disposes the timer (waits for a running handler).
    void Dispose();

    engine::DateTime DueTime() const;
    void SetDueTime(engine::DateTime dueTime);

private:
    void Elapsed();

    std::atomic<int64_t> m_dueTime{0};  // local ticks
    int handlerId_ = 0;
};

}  // namespace game
