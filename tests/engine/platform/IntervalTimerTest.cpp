/*
 * Checks when interval timers elapse, in which order and on which thread. Most tests run on a fake
 * clock: Advance moves the time, and the handlers that fall due have finished on the worker thread
 * when it returns, so results can be compared at once without sleeping. The Recorder notes each
 * elapse as a name and whole seconds since the start. The last tests use the real clock and check
 * what a fake one cannot show: real waiting, races between threads and the end of the worker.
 */
#include "engine/platform/IntervalTimer.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/WallClock.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::IntervalTimer;
using engine::WallClock;

namespace {

// Elapses seen by handlers: the fake clock's time at each and the thread.
struct Recorder {
    // Guards both vectors, since handlers add to them on the worker thread while the test reads on
    // its own.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    IntervalTimer::Handler Handler(std::string name) {
        // The handler keeps a pointer to this recorder, so the recorder must outlive the timers.
        // The fixture holds it as a member, and timers local to a test body are destroyed earlier.
        return [this, name](const DateTime&) {
            std::lock_guard lock(mutex);
            // The cast cuts off fractions, so an elapse at 1.5 s is recorded as "@1".
            events.push_back(name + "@" + std::to_string(static_cast<int64_t>(WallClock::UtcNow() - Start())));
            threads.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    static DateTime Start() { return DateTime::FromCivil(2026, 12, 23, 0, 0, 0, DateTimeKind::Utc); }
};

class IntervalTimerTest : public ::testing::Test {
protected:
    // The fake has to be in place before a test starts a timer, or that timer would count real
    // time.
    void SetUp() override { clock = WallClock::UseFake(Recorder::Start()); }
    void TearDown() override { WallClock::UseReal(); }

    std::shared_ptr<engine::FakeWallClock> clock;
    Recorder rec;
};

TEST_F(IntervalTimerTest, OneShotFiresOnceAtItsDueTimeOnAWorkerThread) {
    IntervalTimer timer(1'800'000, false);
    timer.AddElapsedHandler(rec.Handler("a"));
    timer.Start();
    EXPECT_TRUE(timer.Enabled());
    // 1'800'000 ms are 1800 s, so this stops one millisecond short and the next step lands exactly
    // on the due time.
    clock->Advance(1799.999);
    EXPECT_TRUE(rec.Events().empty());
    clock->Advance(0.001);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"a@1800"});
    EXPECT_FALSE(timer.Enabled());
    clock->Advance(7200);
    EXPECT_EQ(rec.Events().size(), 1u);
    ASSERT_EQ(rec.threads.size(), 1u);
    EXPECT_NE(rec.threads[0], std::this_thread::get_id());
}

TEST_F(IntervalTimerTest, AutoResetDeliversEveryPeriodInOneAdvance) {
    IntervalTimer timer(1000, true);
    timer.AddElapsedHandler(rec.Handler("a"));
    timer.Start();
    // Elapses fall at 1, 2 and 3 s. The remaining half second is not lost: another 0.5 s brings
    // the clock to 4 s and the fourth elapse.
    clock->Advance(3.5);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"a@1", "a@2", "a@3"}));
    // The clock ends at the target, not at the last elapse.
    EXPECT_DOUBLE_EQ(WallClock::UtcNow() - Recorder::Start(), 3.5);
    clock->Advance(0.5);
    EXPECT_EQ(rec.Events().back(), "a@4");
}

TEST_F(IntervalTimerTest, TimersFireInDueOrderAndStartOrderOnTies) {
    // slow and tie are both due at 2 s; slow was started first, so it goes first. fast is started
    // second but is due at 1 s.
    IntervalTimer slow(2000, false), fast(1000, false), tie(2000, false);
    slow.AddElapsedHandler(rec.Handler("slow"));
    fast.AddElapsedHandler(rec.Handler("fast"));
    tie.AddElapsedHandler(rec.Handler("tie"));
    slow.Start();
    fast.Start();
    tie.Start();
    clock->Advance(5);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"fast@1", "slow@2", "tie@2"}));
}

TEST_F(IntervalTimerTest, StopCancelsAndStartCountsFromNow) {
    IntervalTimer timer(10'000, false);
    timer.AddElapsedHandler(rec.Handler("a"));
    timer.Start();
    clock->Advance(5);
    timer.Stop();
    clock->Advance(20);
    EXPECT_TRUE(rec.Events().empty());
    // Stopping dropped the 5 s already counted, so the full 10 s run again from 25 s and the timer
    // elapses at 35 s.
    timer.Start();  // at 25 s
    timer.Start();  // already running: no restart
    clock->Advance(9);
    EXPECT_TRUE(rec.Events().empty());
    clock->Advance(1);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"a@35"});
}

TEST_F(IntervalTimerTest, ChangingTheIntervalRestartsARunningTimer) {
    IntervalTimer timer(10'000, false);
    timer.AddElapsedHandler(rec.Handler("a"));
    timer.Start();
    clock->Advance(8);
    // The new interval counts from the moment of the change: 8 + 5 = 13 s. The old due time of 10
    // s no longer holds, which the check at 12 s shows.
    timer.SetInterval(5'000);
    clock->Advance(4);
    EXPECT_TRUE(rec.Events().empty());
    clock->Advance(1);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"a@13"});
}

TEST_F(IntervalTimerTest, HandlersRunInOrderAndCanBeRemoved) {
    IntervalTimer timer(1000, false);
    timer.AddElapsedHandler(rec.Handler("first"));
    int second = timer.AddElapsedHandler(rec.Handler("second"));
    timer.AddElapsedHandler(rec.Handler("third"));
    timer.RemoveElapsedHandler(second);
    timer.Start();
    clock->Advance(1);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"first@1", "third@1"}));
}

TEST_F(IntervalTimerTest, InvalidIntervalsAreRefused) {
    // 2147483648 is 2^31, one more than a signed 32-bit integer can hold. NaN compares false with
    // every number, so a plain "not above zero" range test could let it through.
    for (double ms : {0.0, -1.0, 2147483648.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(IntervalTimer(ms, true), std::invalid_argument) << ms;
    }
    IntervalTimer timer(1000);
    EXPECT_THROW(timer.SetInterval(0), std::invalid_argument);
    // A refused change must leave the old interval in force.
    EXPECT_DOUBLE_EQ(timer.Interval(), 1000);
}

TEST_F(IntervalTimerTest, DisposeSilencesTheTimerAndLaterUseThrows) {
    IntervalTimer timer(1000, true);
    timer.AddElapsedHandler(rec.Handler("a"));
    timer.Start();
    timer.Dispose();
    timer.Dispose();  // twice is harmless
    clock->Advance(5);
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_TRUE(timer.Disposed());
    EXPECT_THROW(timer.Start(), std::logic_error);
    EXPECT_THROW(timer.AddElapsedHandler([](const DateTime&) {}), std::logic_error);
}

TEST_F(IntervalTimerTest, AThrowingHandlerIsLoggedAndTheTimerGoesOn) {
    engine::LogCapture log;
    IntervalTimer timer(1000, true);
    // This handler comes first, so the test shows that an exception skips neither the next handler
    // nor the next period. Two periods give two log lines.
    timer.AddElapsedHandler([](const DateTime&) { throw std::runtime_error("boom"); });
    timer.AddElapsedHandler(rec.Handler("after"));
    timer.Start();
    clock->Advance(2);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"after@1", "after@2"}));
    EXPECT_EQ(log.Count("Interval timer handler failed: boom"), 2u);
}

TEST_F(IntervalTimerTest, HandlersMayStopDisposeOrStartTimers) {
    auto self = std::make_unique<IntervalTimer>(1000, true);
    IntervalTimer other(500, false);
    other.AddElapsedHandler(rec.Handler("other"));
    // At 1 s this starts other, which is due at 1.5 s and recorded as "other@1". Dispose normally
    // waits for a running handler, but here it is called from that very handler and must not wait
    // for itself.
    self->AddElapsedHandler([&](const DateTime&) {
        other.Start();  // due half a second later, still inside this advance
        self->Dispose();
    });
    self->Start();
    clock->Advance(10);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"other@1"});
    EXPECT_TRUE(self->Disposed());
    self.reset();
}

TEST_F(IntervalTimerTest, AdvancingFromAHandlerIsRefusedNotDeadlocked) {
    engine::LogCapture log;
    IntervalTimer timer(1000, false);
    // The outer Advance is waiting for this handler, so an inner one could never finish. It throws
    // instead, and the exception is logged like that of any other handler.
    timer.AddElapsedHandler([&](const DateTime&) { clock->Advance(1); });
    timer.Start();
    clock->Advance(1);
    EXPECT_EQ(log.Count("Interval timer handler failed: the fake wall clock cannot be advanced from an interval "
                        "timer's handler"),
              1u);
}

TEST_F(IntervalTimerTest, SwitchingTheClockKeepsTheTimeLeft) {
    IntervalTimer timer(10'000, false);
    timer.AddElapsedHandler(rec.Handler("a"));
    timer.Start();
    clock->Advance(4);
    // 4 of the 10 seconds are used up, so 6 remain. The new clock starts at 100 s, which moves the
    // due time to 106 s; 5.9 s are not enough.
    auto later = WallClock::UseFake(Recorder::Start().AddSeconds(100));
    clock->Advance(100);  // no longer the source: moves only itself
    EXPECT_TRUE(rec.Events().empty());
    later->Advance(5.9);
    EXPECT_TRUE(rec.Events().empty());
    later->Advance(0.1);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"a@106"});
}

TEST_F(IntervalTimerTest, ElapsedStateIsSafeToPollFromTheMainThread) {
    // The way passive income uses it: the handler sets an atomic flag that
    // the frame loop reads.
    std::atomic<bool> finished{false};
    IntervalTimer timer(1'800'000, false);
    timer.AddElapsedHandler([&](const DateTime&) { finished.store(true); });
    timer.Start();
    clock->Advance(1799);
    EXPECT_FALSE(finished.load());
    clock->Advance(1);
    EXPECT_TRUE(finished.load());
}

// The real clock: a real worker thread and a monotonic time base.
TEST(IntervalTimerRealClock, ElapsesOnAWorkerThread) {
    WallClock::UseReal();
    std::promise<std::thread::id> fired;
    std::atomic<int> count{0};
    IntervalTimer timer(5, true);
    timer.AddElapsedHandler([&](const DateTime&) {
        // fetch_add returns the old value, so only the third elapse sets the promise. Setting it
        // twice would throw.
        if (count.fetch_add(1) == 2) fired.set_value(std::this_thread::get_id());
    });
    timer.Start();
    auto future = fired.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
    timer.Dispose();
    // Read after Dispose, when no handler can still be counting. The 30 ms that follow would cover
    // about six more periods of 5 ms.
    int seen = count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(count.load(), seen);  // Dispose waited for a running handler; nothing after it
}

TEST(IntervalTimerRealClock, StartStopChurnWhileElapsing) {
    WallClock::UseReal();
    std::atomic<int> elapsed{0};
    std::vector<std::unique_ptr<IntervalTimer>> timers;
    for (int i = 0; i < 8; ++i) {
        // Periods run over 1, 2 and 3 ms, and timers with an even index repeat, so elapses overlap
        // in many ways with the calls below.
        timers.push_back(std::make_unique<IntervalTimer>(1 + i % 3, i % 2 == 0));
        timers.back()->AddElapsedHandler([&](const DateTime&) { elapsed.fetch_add(1); });
        timers.back()->Start();
    }
    for (int round = 0; round < 200; ++round) {
        auto& t = timers[round % timers.size()];
        t->Stop();
        t->SetAutoReset(round % 3 != 0);
        t->Start();
        // A short pause in rounds 0, 50, 100 and 150 gives some timers time to elapse between
        // restarts.
        if (round % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    timers.clear();  // destroying running timers waits for their handlers
    // The number of elapses depends on thread timing, so it is only reported. The test passes by
    // getting here without a crash or a hang.
    SUCCEED() << elapsed.load() << " elapses";
}

// Whether a thread of this process is still running, by its kernel id. The
// test follows the worker itself rather than counting the process's threads:
// sanitizer runtimes start threads of their own at any moment.
bool ThreadAlive(pid_t tid) { return std::filesystem::exists("/proc/self/task/" + std::to_string(tid)); }

TEST(IntervalTimerRealClock, AHandlerReleasingTheLastTimerEndsTheWorkerCleanly) {
    WallClock::UseReal();
    // The timer below must be the only one, or releasing it would leave the scheduler alive and
    // the test would prove nothing.
    ASSERT_EQ(WallClock::Scheduler(false), nullptr) << "another timer is still alive";
    std::atomic<pid_t> worker{0};
    std::promise<void> released, resume;
    auto timer = std::make_unique<IntervalTimer>(1, false);
    timer->AddElapsedHandler([&](const DateTime&) {
        // The kernel's thread id is needed because /proc lists threads by it; std::thread::id does
        // not give that number.
        worker = static_cast<pid_t>(syscall(SYS_gettid));
        timer.reset();  // the only timer: its scheduler goes with it
        released.set_value();
        // Keeps the old worker inside the handler until the main thread has created and destroyed
        // another timer.
        resume.get_future().wait();
    });
    timer->Start();
    ASSERT_EQ(released.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    {
        // A new timer makes a new scheduler; the old one's memory is given
        // back while its worker is still inside the handler.
        IntervalTimer next(1000, false);
        EXPECT_FALSE(next.Enabled());
    }
    resume.set_value();
    // The old worker must leave without touching the scheduler it lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // With an id of 0 no such thread would be found, and the last check would pass without having
    // tested the worker.
    ASSERT_NE(worker.load(), 0);
    while (ThreadAlive(worker) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_FALSE(ThreadAlive(worker)) << "the old worker is still running";
}

}  // namespace
