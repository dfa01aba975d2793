#pragma once
// A wall clock that moves only when told to, for tests and the headless
// driver. While it is the WallClock's source, interval timers run on its time:
// Advance steps the clock to each due elapse in turn, lets the timer worker
// thread run the elapsed handlers at that moment, and returns once every
// elapse up to the new time has been delivered. So advancing 30 minutes fires
// a 30-minute timer exactly once, on the worker thread, before Advance returns.
#include <atomic>
#include <cstdint>

#include "engine/platform/DateTime.h"
#include "engine/platform/WallClockSource.h"

namespace engine {

class FakeWallClock final : public WallClockSource {
public:
    explicit FakeWallClock(DateTime start = DateTime::FromCivil(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc));

    int64_t UtcTicks() const override { return ticks_.load(); }
    int64_t TimerTicks() const override { return ticks_.load(); }
    bool IsManual() const override { return true; }

    DateTime UtcNow() const { return DateTime(UtcTicks(), DateTimeKind::Utc); }

    // Moves the clock to `time` (a local or unspecified value is taken as
    // local time). Moving forwards delivers due timers as Advance does; moving
    // backwards delays running timers by the same amount.
    void Set(DateTime time);
    void Advance(double seconds);
    void AdvanceTicks(int64_t ticks);  // throws std::invalid_argument when negative

private:
    friend class TimerScheduler;
    void Store(int64_t ticks) { ticks_.store(ticks); }

    std::atomic<int64_t> ticks_;
};

}  // namespace engine
