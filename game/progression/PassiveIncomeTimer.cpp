/*
 * Runs a one-shot timer whose elapse calls the action and then raises Finished, which stays set
 * until RestartTimer clears it.
 */
#include "game/progression/PassiveIncomeTimer.h"

namespace game {

PassiveIncomeTimer::PassiveIncomeTimer(double seconds, std::function<void()> action) : action_(std::move(action)) {
    _timer.SetInterval(seconds * 1000.0);
    _timer.SetAutoReset(false);
    _timer.AddElapsedHandler([this](const engine::DateTime&) {
        if (action_) action_();
        // Set last, so a thread that sees Finished knows the action has returned.
        Finished.store(true);
    });
}

// The elapse handler uses this object's members, so it must have ended before they are destroyed.
PassiveIncomeTimer::~PassiveIncomeTimer() { Dispose(); }

void PassiveIncomeTimer::Start() {
    Started = true;
    _timer.Start();
}

void PassiveIncomeTimer::Stop() {
    if (!_timer.Disposed()) _timer.Stop();
}

void PassiveIncomeTimer::RestartTimer(double seconds) {
    Finished.store(false);
    Started = true;
    _timer.Stop();
    _timer.SetInterval(seconds * 1000.0);
    _timer.Start();
}

void PassiveIncomeTimer::Dispose() { _timer.Dispose(); }

}  // namespace game
