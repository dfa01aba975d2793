#include "engine/platform/FakeWallClock.h"

#include <cmath>
#include <stdexcept>

#include "engine/platform/TimerScheduler.h"
#include "engine/platform/WallClock.h"

namespace engine {

FakeWallClock::FakeWallClock(DateTime start) : ticks_(start.ToUniversalTime().Ticks()) {}

void FakeWallClock::Set(DateTime time) {
    const int64_t target = time.ToUniversalTime().Ticks();
    const int64_t now = ticks_.load();
    if (target >= now) {
        AdvanceTicks(target - now);
        return;
    }
    // Backwards: timers count on this clock's ticks, so they simply fall due later.
    ticks_.store(target);
}

void FakeWallClock::Advance(double seconds) {
    AdvanceTicks(static_cast<int64_t>(std::llround(seconds * static_cast<double>(DateTime::TicksPerSecond))));
}

void FakeWallClock::AdvanceTicks(int64_t ticks) {
    if (ticks < 0) throw std::invalid_argument("the fake wall clock only advances forwards; use Set to go back");
    const int64_t target = ticks_.load() + ticks;
    if (target > DateTime::MaxTicks) throw std::out_of_range("the fake wall clock cannot pass year 9999");
    if (auto scheduler = WallClock::Scheduler(false)) {
        scheduler->AdvanceFake(*this, target);
    } else {
        ticks_.store(target);
    }
}

}  // namespace engine
