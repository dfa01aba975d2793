/*
 * Keeps a timer's settings and handlers in a state object shared with the scheduler, and asks the
 * scheduler to queue or cancel it. The scheduler's mutex guards that state, so the accessors take
 * it too, and the scheduler's Locked methods are called with it held. Start queues the timer, Stop
 * takes it off, and Dispose is final: afterwards Start, Stop and AddElapsedHandler throw.
 */
#include "engine/platform/IntervalTimer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/platform/WallClock.h"

namespace engine {
namespace {

void CheckInterval(double intervalMs) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(intervalMs > 0.0) || intervalMs > 2147483647.0 || !std::isfinite(intervalMs)) {
        throw std::invalid_argument("interval timer: interval must be above 0 and at most 2147483647 ms, got " +
                                    std::to_string(intervalMs));
    }
}

}  // namespace

IntervalTimer::IntervalTimer(double intervalMs, bool autoReset)
    : scheduler_(WallClock::Scheduler(true)), state_(std::make_shared<TimerScheduler::TimerState>()) {
    CheckInterval(intervalMs);
    state_->intervalMs = intervalMs;
    state_->autoReset = autoReset;
}

IntervalTimer::~IntervalTimer() { Dispose(); }

// Reads the shared state, so the caller must already hold the scheduler's mutex.
void IntervalTimer::ThrowIfDisposed(const char* what) const {
    if (state_->disposed) throw std::logic_error(std::string("interval timer: ") + what + " after Dispose");
}

double IntervalTimer::Interval() const {
    std::lock_guard lock(scheduler_->Mutex());
    return state_->intervalMs;
}

void IntervalTimer::SetInterval(double intervalMs) {
    CheckInterval(intervalMs);
    std::lock_guard lock(scheduler_->Mutex());
    state_->intervalMs = intervalMs;
    // A stopped timer just stores the value, which counts from the next Start.
    if (state_->enabled) scheduler_->ScheduleLocked(state_);
}

bool IntervalTimer::AutoReset() const {
    std::lock_guard lock(scheduler_->Mutex());
    return state_->autoReset;
}

void IntervalTimer::SetAutoReset(bool autoReset) {
    std::lock_guard lock(scheduler_->Mutex());
    state_->autoReset = autoReset;
}

bool IntervalTimer::Enabled() const {
    std::lock_guard lock(scheduler_->Mutex());
    return state_->enabled;
}

bool IntervalTimer::Disposed() const {
    std::lock_guard lock(scheduler_->Mutex());
    return state_->disposed;
}

void IntervalTimer::Start() {
    std::lock_guard lock(scheduler_->Mutex());
    ThrowIfDisposed("Start");
    // Returning here keeps the current count running; scheduling again would restart it.
    if (state_->enabled) return;
    state_->enabled = true;
    scheduler_->ScheduleLocked(state_);
}

void IntervalTimer::Stop() {
    std::lock_guard lock(scheduler_->Mutex());
    ThrowIfDisposed("Stop");
    state_->enabled = false;
    scheduler_->CancelLocked(*state_);
}

void IntervalTimer::Dispose() {
    std::unique_lock lock(scheduler_->Mutex());
    // Lets the destructor follow an explicit Dispose without doing the work twice.
    if (state_->disposed) return;
    state_->disposed = true;
    state_->enabled = false;
    scheduler_->CancelLocked(*state_);
    state_->handlers.clear();
    // Comes last: the timer is cancelled and its handlers are gone, so only a handler already
    // running can be waited for.
    scheduler_->WaitIdleLocked(lock, *state_);
}

int IntervalTimer::AddElapsedHandler(Handler handler) {
    std::lock_guard lock(scheduler_->Mutex());
    ThrowIfDisposed("AddElapsedHandler");
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // newer handler.
    int id = state_->nextHandler++;
    state_->handlers.emplace_back(id, std::move(handler));
    return id;
}

// An unknown id is ignored, and so is a call after Dispose, when the list is empty.
void IntervalTimer::RemoveElapsedHandler(int id) {
    std::lock_guard lock(scheduler_->Mutex());
    auto& hs = state_->handlers;
    for (auto it = hs.begin(); it != hs.end(); ++it) {
        if (it->first == id) {
            hs.erase(it);
            return;
        }
    }
}

}  // namespace engine
