#pragma once
// Where the wall clock reads the time. The real source reads the system clock;
// FakeWallClock is set and advanced by tests and the headless driver.
#include <cstdint>

namespace engine {

class WallClockSource {
public:
    virtual ~WallClockSource() = default;
    // The current instant as UTC ticks (100 ns since 0001-01-01).
    virtual int64_t UtcTicks() const = 0;
    // The timeline interval timers count on, in ticks. The real source uses a
    // monotonic clock so that changing the system time does not fire timers;
    // the fake one uses its own UTC ticks.
    virtual int64_t TimerTicks() const = 0;
    // True when the source only moves when told to (timers then wait for it
    // instead of sleeping).
    virtual bool IsManual() const { return false; }
};

}  // namespace engine
