#pragma once
// The wall clock that due times, passive income and notifications read. Its
// source is swappable: the real system clock by default, a FakeWallClock in
// tests and in the headless driver. Interval timers follow the source too.
#include <cstdint>
#include <memory>

#include "engine/platform/DateTime.h"
#include "engine/platform/WallClockSource.h"

namespace engine {

class FakeWallClock;
class TimerScheduler;

class WallClock {
public:
    static int64_t UtcTicks();
    static DateTime UtcNow();
    static DateTime Now();  // local time

    static std::shared_ptr<WallClockSource> Source();
    // nullptr goes back to the real clock. Running interval timers keep the
    // time they had left, counted on the new source from now on.
    static void SetSource(std::shared_ptr<WallClockSource> source);
    // Installs and returns a fake clock that starts at `start`.
    static std::shared_ptr<FakeWallClock> UseFake(DateTime start);
    static void UseReal();

    // The shared timer scheduler (created on demand, kept alive by the
    // interval timers that use it); nullptr when none exists and create is false.
    static std::shared_ptr<TimerScheduler> Scheduler(bool create);
};

}  // namespace engine
