#include "engine/platform/FakeWallClock.h"

#include <algorithm>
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
    if (!(seconds >= 0.0)) throw std::invalid_argument("the fake wall clock only advances forwards; use Set to go back");
    // Checked in seconds first: a jump past the date range would overflow the
    // tick count before it could be compared.
    const double room = static_cast<double>(DateTime::MaxTicks - ticks_.load()) / static_cast<double>(DateTime::TicksPerSecond);
    if (seconds > room) throw std::out_of_range("the fake wall clock cannot pass year 9999");
    AdvanceTicks(std::min(static_cast<int64_t>(std::llround(seconds * static_cast<double>(DateTime::TicksPerSecond))),
                          DateTime::MaxTicks - ticks_.load()));
}

void FakeWallClock::AdvanceTicks(int64_t ticks) {
    if (ticks < 0) throw std::invalid_argument("the fake wall clock only advances forwards; use Set to go back");
    if (ticks > DateTime::MaxTicks - ticks_.load()) throw std::out_of_range("the fake wall clock cannot pass year 9999");
    const int64_t target = ticks_.load() + ticks;
    if (auto scheduler = WallClock::Scheduler(false)) {
        scheduler->AdvanceFake(*this, target);
    } else {
        ticks_.store(target);
    }
}

}  // namespace engine
