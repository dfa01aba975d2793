/*
 * Adds a stored due time to the interval timer. Start writes it before the count begins, and a
 * handler registered in the constructor moves it on at each elapse of a repeating timer; TimeLeft
 * compares it with the clock.
 */
#include "game/core/TimerPlus.h"

#include "engine/platform/WallClock.h"

namespace game {

TimerPlus::TimerPlus() {
    handlerId_ = AddElapsedHandler([this](const engine::DateTime&) { Elapsed(); });
}

TimerPlus::~TimerPlus() {
    // The handler touches this object: stop it before the members go.
    Dispose();
}

void TimerPlus::Start() {
    SetDueTime(engine::WallClock::Now().AddMilliseconds(Interval()));
    engine::IntervalTimer::Start();
}

double TimerPlus::TimeLeft() const { return DueTime() - engine::WallClock::Now(); }

void TimerPlus::Dispose() {
    if (Disposed()) return;
    RemoveElapsedHandler(handlerId_);
    engine::IntervalTimer::Dispose();
}

engine::DateTime TimerPlus::DueTime() const {
    return engine::DateTime(m_dueTime.load(), engine::DateTimeKind::Local);
}

void TimerPlus::SetDueTime(engine::DateTime dueTime) { m_dueTime.store(dueTime.ToLocalTime().Ticks()); }

void TimerPlus::Elapsed() {
    // A one-shot timer keeps its old due time, which is why TimeLeft turns negative after the end.
    if (AutoReset()) SetDueTime(engine::WallClock::Now().AddMilliseconds(Interval()));
}

}  // namespace game
