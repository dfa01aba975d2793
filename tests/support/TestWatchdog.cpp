// Linked into every test program: a test still running when its time is up
// ends the program with a line saying which test it was and where it had got
// to (testsupport::Progress), before ctest's own timeout kills it without a
// word. SAURPARK_TEST_WATCHDOG_SECONDS is set by the build a little under the
// ctest timeout; the environment variable of the same name overrides it
// (0 turns the watchdog off, for a debugger).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "support/Progress.h"

namespace {

class Watchdog : public ::testing::EmptyTestEventListener {
public:
    explicit Watchdog(double seconds) : seconds_(seconds) {}
    ~Watchdog() override { Stop(); }

    // Only a run of tests needs watching (not the listing ctest asks for).
    void OnTestProgramStart(const ::testing::UnitTest&) override { thread_ = std::thread([this] { Watch(); }); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { Stop(); }

    void OnTestStart(const ::testing::TestInfo& info) override {
        testsupport::Progress::Clear();
        std::lock_guard lock(mutex_);
        test_ = std::string(info.test_suite_name()) + "." + info.name();
        deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(seconds_));
        armed_ = true;
        wake_.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        armed_ = false;
        wake_.notify_all();
    }

private:
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !quit_ &&
                std::chrono::steady_clock::now() >= deadline_) {
                const std::string where = testsupport::Progress::Text();
                std::fprintf(stderr, "\nwatchdog: %s is still running after %g s; it was %s\n", test_.c_str(),
                             seconds_, where.empty() ? "not in a sim run or trace the helpers follow" : where.c_str());
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    const double seconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string test_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    bool quit_ = false;
    std::thread thread_;
};

double WatchdogSeconds() {
    if (const char* env = std::getenv("SAURPARK_TEST_WATCHDOG_SECONDS")) return std::atof(env);
    return SAURPARK_TEST_WATCHDOG_SECONDS;
}

// gtest owns and deletes the listeners appended to it.
const bool registered = [] {
    const double seconds = WatchdogSeconds();
    if (seconds > 0) ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(seconds));
    return true;
}();

}  // namespace
