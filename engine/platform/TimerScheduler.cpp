#include "engine/platform/TimerScheduler.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/FakeWallClock.h"

namespace engine {

TimerScheduler::TimerScheduler(std::shared_ptr<WallClockSource> source) : source_(std::move(source)) {}

TimerScheduler::~TimerScheduler() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        // The last timer may be released by one of its own handlers.
        if (std::this_thread::get_id() == worker_.get_id()) worker_.detach();
        else worker_.join();
    }
}

int64_t TimerScheduler::IntervalTicks(const TimerState& state) {
    // At 10,000 ticks per millisecond, 100.0 ms gives 1,000,000 ticks. The floor of one tick makes
    // a repeating timer's next due time move forward; with zero, a fake advance would fire the
    // same instant forever.
    auto ticks = static_cast<int64_t>(std::llround(state.intervalMs * static_cast<double>(DateTime::TicksPerMillisecond)));
    return ticks < 1 ? 1 : ticks;
}

void TimerScheduler::EnsureWorkerLocked() {
#ifdef __EMSCRIPTEN__
    return;  // no threads in the page: PollDue delivers
#endif
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { Run(); });
    workerId_ = worker_.get_id();
}

void TimerScheduler::PushLocked(const std::shared_ptr<TimerState>& state, int64_t due) {
    // The running order number keeps keys unique: two timers due on the same tick both stay in the
    // map and fire in the order they were pushed.
    queue_.emplace(Key{due, nextOrder_++}, Entry{state, state->generation});
}

void TimerScheduler::ScheduleLocked(const std::shared_ptr<TimerState>& state) {
    ++state->generation;
    PushLocked(state, source_->TimerTicks() + IntervalTicks(*state));
    EnsureWorkerLocked();
    wake_.notify_all();
}

void TimerScheduler::WaitIdleLocked(std::unique_lock<std::mutex>& lock, TimerState& state) {
#ifdef __EMSCRIPTEN__
    return;  // one thread: a handler still running is further up this very call
#endif
    if (OnWorkerThread()) return;
    done_.wait(lock, [&] { return state.running == 0; });
}

void TimerScheduler::SetSource(std::shared_ptr<WallClockSource> source) {
    std::lock_guard lock(mutex_);
    const int64_t oldNow = source_->TimerTicks();
    const int64_t newNow = source->TimerTicks();
    std::map<Key, Entry> rebased;
    // Keeps the time left, not the due time: due 1500 at old time 1000 becomes 9500 when the new
    // source reads 9000.
    for (auto& [key, entry] : queue_) rebased.emplace(Key{newNow + (key.due - oldNow), key.order}, entry);
    queue_.swap(rebased);
    source_ = std::move(source);
    wake_.notify_all();
}

void TimerScheduler::AdvanceFake(FakeWallClock& clock, int64_t targetTicks) {
    if (OnWorkerThread()) {
        throw std::logic_error("the fake wall clock cannot be advanced from an interval timer's handler");
    }
    std::lock_guard serial(advanceMutex_);
    std::unique_lock lock(mutex_);
    if (source_.get() != &clock) {
        clock.Store(targetTicks);
        return;
    }
    // With no timer due by then there is nothing for the worker to fire: the
    // clock moves on here, without a round trip to the worker every frame.
    if (queue_.empty() || queue_.begin()->first.due > targetTicks) {
        if (targetTicks > clock.UtcTicks()) clock.Store(targetTicks);
        return;
    }
#ifdef __EMSCRIPTEN__
    DeliverFakeLocked(lock, clock, targetTicks);
    return;
#endif
    EnsureWorkerLocked();
    const uint64_t id = ++advanceRequested_;
    advanceTarget_ = targetTicks;
    advanceClock_ = &clock;
    wake_.notify_all();
    done_.wait(lock, [&] { return advanceDone_ >= id; });
}

// Needs a non-empty queue and the mutex held. Returns true with the mutex held again, false with
// it released.
bool TimerScheduler::FireFirstLocked(std::unique_lock<std::mutex>& lock, int64_t now) {
    auto it = queue_.begin();
    const int64_t due = it->first.due;
    std::shared_ptr<TimerState> state = it->second.state.lock();
    const uint64_t generation = it->second.generation;
    queue_.erase(it);
    // Cancelling only bumps the generation, so void entries stay queued until they are discarded
    // here.
    if (!state || state->generation != generation || !state->enabled) return true;

    if (state->autoReset) {
        // Counting from the due time avoids drift. With due 1000, interval 100 and now 1350, the
        // real clock skips 1100 and queues 1450.
        int64_t next = due + IntervalTicks(*state);
        // On the real clock a late worker (a suspended machine, a slow handler)
        // does not burst-fire the elapses it missed; the fake clock delivers
        // every one so that tests see each period.
        if (!source_->IsManual() && next <= now) next = now + IntervalTicks(*state);
        PushLocked(state, next);
    } else {
        state->enabled = false;
    }
    std::vector<Handler> handlers;
    handlers.reserve(state->handlers.size());
    for (auto& [id, handler] : state->handlers) handlers.push_back(handler);
    ++state->running;
    // Held while the handlers run, so that one releasing the last timer does
    // not destroy the scheduler under this thread's feet.
    std::shared_ptr<TimerScheduler> keep = weak_from_this().lock();
    lock.unlock();

    const DateTime signalTime = DateTime::Now();
    for (auto& handler : handlers) {
        try {
            handler(signalTime);
        } catch (const std::exception& e) {
            Log::Error(std::string("Interval timer handler failed: ") + e.what());
        } catch (...) {
            Log::Error("Interval timer handler failed with an unknown exception");
        }
    }
    // The copies may own captured objects, so they are destroyed while the mutex is free and keep
    // still holds the scheduler.
    handlers.clear();

    if (keep) {
        // Letting go may destroy the scheduler right here (its destructor
        // detaches this thread); after that no member may be touched.
        std::weak_ptr<TimerScheduler> alive = keep;
        keep.reset();
        if (alive.expired()) return false;
    }
    lock.lock();
    --state->running;
    done_.notify_all();
    return true;
}

bool TimerScheduler::DeliverFakeLocked(std::unique_lock<std::mutex>& lock, FakeWallClock& clock, int64_t targetTicks) {
    while (!quit_ && source_.get() == &clock && !queue_.empty() && queue_.begin()->first.due <= targetTicks) {
        const int64_t due = queue_.begin()->first.due;
        if (due > clock.UtcTicks()) clock.Store(due);
        if (!FireFirstLocked(lock, due)) return false;
    }
    if (targetTicks > clock.UtcTicks()) clock.Store(targetTicks);
    return true;
}

#ifdef __EMSCRIPTEN__
void TimerScheduler::PollDue() {
    std::unique_lock lock(mutex_);
    if (source_->IsManual()) return;
    const int64_t now = source_->TimerTicks();
    while (!quit_ && !queue_.empty() && queue_.begin()->first.due <= now)
        if (!FireFirstLocked(lock, now)) return;
}
#endif

void TimerScheduler::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (advanceDone_ != advanceRequested_) {
            if (!DeliverFakeLocked(lock, *advanceClock_, advanceTarget_)) return;
            advanceDone_ = advanceRequested_;
            done_.notify_all();
            continue;
        }
        if (queue_.empty() || source_->IsManual()) {
            wake_.wait(lock);
            continue;
        }
        const int64_t now = source_->TimerTicks();
        const int64_t due = queue_.begin()->first.due;
        if (due <= now) {
            if (!FireFirstLocked(lock, now)) return;
            continue;
        }
        wake_.wait_for(lock, std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>(due - now));
    }
}

}  // namespace engine
