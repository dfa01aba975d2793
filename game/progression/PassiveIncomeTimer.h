#pragma once
// PassiveIncomeTimer: one park level's 30-minute wall-clock period. The
// elapse arrives on the timer worker thread, where only the given action runs
// and Finished is set; the main thread polls Finished every frame and clears
// it when the period is collected.
#include <atomic>
#include <functional>

#include "engine/platform/DateTime.h"
#include "game/core/TimerPlus.h"

namespace game {

class PassiveIncomeTimer {
public:
    static constexpr double PeriodSeconds = 1800.0;

    // The action runs on the timer worker thread: it must touch nothing the
    // main thread writes.
    PassiveIncomeTimer(double seconds, std::function<void()> action);
    ~PassiveIncomeTimer();
    PassiveIncomeTimer(const PassiveIncomeTimer&) = delete;
    PassiveIncomeTimer& operator=(const PassiveIncomeTimer&) = delete;

    std::atomic<bool> Finished{false};
    bool Started = false;
    const void* Sender = nullptr;  // not set by the game

    void Start();
    void Stop();
    engine::DateTime GetDueTime() const { return _timer.DueTime(); }
    // Seconds until due; negative once due (and for a timer never started).
    double GetTimeLeft() const { return _timer.TimeLeft(); }
    // A fresh 30-minute period, whatever the old interval was.
    void ResetTimer() { RestartTimer(PeriodSeconds); }
    void RestartTimer(double seconds);
    // Stops the timer and waits for a running elapse; nothing runs afterwards.
    void Dispose();
    bool Disposed() const { return _timer.Disposed(); }

private:
    std::function<void()> action_;
    TimerPlus _timer;
};

}  // namespace game
