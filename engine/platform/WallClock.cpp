/*
 * Holds the process-wide time source behind one mutex and answers time queries through it. The
 * shared timer scheduler is tracked by a weak pointer, so others must keep it alive; replacing the
 * source also passes the new one to a living scheduler. Queries copy the source pointer under the
 * lock and read it afterwards, so a swap in between cannot destroy it.
 */
#include "engine/platform/WallClock.h"

#include <mutex>

#include "engine/platform/FakeWallClock.h"
#include "engine/platform/RealWallClock.h"
#include "engine/platform/TimerScheduler.h"

namespace engine {
namespace {

// Lock order: this mutex, then the scheduler's. Timer handlers run with
// neither held, so they may read the clock.
struct ClockState {
    std::mutex mutex;
    std::shared_ptr<WallClockSource> source = std::make_shared<RealWallClock>();
    std::weak_ptr<TimerScheduler> scheduler;
};

ClockState& State() {
    static ClockState* state = new ClockState();  // outlives every static timer
    return *state;
}

}  // namespace

std::shared_ptr<WallClockSource> WallClock::Source() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.source;
}

int64_t WallClock::UtcTicks() { return Source()->UtcTicks(); }
DateTime WallClock::UtcNow() { return DateTime(UtcTicks(), DateTimeKind::Utc); }
DateTime WallClock::Now() { return UtcNow().ToLocalTime(); }

void WallClock::SetSource(std::shared_ptr<WallClockSource> source) {
    if (!source) source = std::make_shared<RealWallClock>();
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.source = source;
    // Still under the clock's lock, so Scheduler() cannot create one from the old source and miss
    // this change.
    if (auto scheduler = s.scheduler.lock()) scheduler->SetSource(std::move(source));
}

std::shared_ptr<FakeWallClock> WallClock::UseFake(DateTime start) {
    auto fake = std::make_shared<FakeWallClock>(start);
    SetSource(fake);
    return fake;
}

void WallClock::UseReal() { SetSource(nullptr); }

std::shared_ptr<TimerScheduler> WallClock::Scheduler(bool create) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Lookup and creation share one lock, so two callers cannot create separate schedulers.
    auto scheduler = s.scheduler.lock();
    if (!scheduler && create) {
        scheduler = std::make_shared<TimerScheduler>(s.source);
        s.scheduler = scheduler;
    }
    return scheduler;
}

}  // namespace engine
