// A test that hangs, for WatchdogTest to run with a short limit; ctest never
// runs this program itself.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/Progress.h"

TEST(WatchdogProbe, HangsAfterNotingWhereItIs) {
    testsupport::Progress::Sim(12.5, 7);
    std::this_thread::sleep_for(std::chrono::seconds(30));  // the watchdog ends it long before
}
