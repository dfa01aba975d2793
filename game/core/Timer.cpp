/*
 * Counts down by frame time and fires OnComplete once per run.
 */
#include "game/core/Timer.h"

#include "engine/time/Time.h"

namespace game {

void Timer::StartTimer(float remainingTime, std::function<void()> onComplete) {
    timeRemaining = remainingTime;
    timerIsRunning = true;
    if (onComplete) OnComplete.Add(std::move(onComplete));
}

void Timer::Update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0.0f) {
        // Completion waits for the next Update: 0.01 s left in a 0.02 s frame becomes -0.01, and
        // the following call fires.
        timeRemaining -= engine::Time::deltaTime();
        return;
    }
    timeRemaining = 0.0f;
    // Cleared before the listeners run, so one of them can start the timer again.
    timerIsRunning = false;
    OnComplete.Invoke();
}

}  // namespace game
