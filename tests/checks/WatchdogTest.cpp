// A test that hangs is ended by the watchdog with a line naming it and the
// place its sim run had reached, well before ctest's silent timeout.
#include <gtest/gtest.h>

#include <string>

#include "support/RunCommand.h"

namespace {

TEST(Watchdog, EndsAHangingTestSayingWhichAndWhereItWas) {
    const auto [code, out] =
        testsupport::RunCommand("SAURPARK_TEST_WATCHDOG_SECONDS=0.5 '" WATCHDOG_PROBE "' 2>&1 </dev/null");
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("watchdog: WatchdogProbe.HangsAfterNotingWhereItIs is still running after 0.5 s; it was a sim "
                       "run at game time 12.500 s, after script line 7"),
              std::string::npos)
        << out;
}

}  // namespace
