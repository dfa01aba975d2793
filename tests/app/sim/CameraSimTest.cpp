// The camera moves only for a reason the player sees: standing still by the
// upgrade house while its panel opens, the view eases out once (the keeper
// is idle) and then holds, neither zooming nor drifting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/SimRun.h"

namespace {

TEST(CameraSimTest, StandingStillByAPanelTheViewEasesOutOnceThenHolds) {
    testsupport::SimRun sim{"camera-sim"};
    app::SimOptions o = sim.Options(40.0);
    o.trace = sim / "trace.jsonl";
    testsupport::Play(o, "{\"at\":1,\"do\":\"pref\",\"key\":\"Cash\",\"int\":3000}\n"
                         "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                         "{\"at\":5,\"do\":\"walk-to\",\"object\":\"EntranceWalkSpot\",\"within\":0.3}\n"
                         "{\"at\":10,\"do\":\"walk-to\",\"object\":\"UpgradeHouseSpot\",\"within\":1.5}\n"
                         "{\"at\":16,\"do\":\"walk-to\",\"object\":\"Ring\",\"within\":0.6}\n");
    double size = -1.0, grown = 0.0;
    int samples = 0;
    for (const auto& state : testsupport::Trace(sim / "trace.jsonl")) {
        const double t = state.at("time").get<double>();
        if (t < 20.0) continue;
        ASSERT_TRUE(state.at("upgradeHouse").at("panelOpen").get<bool>()) << t;
        const auto& camera = state.at("keeper").at("camera");
        const double now = camera.at("orthographicSize").get<double>();
        if (size >= 0.0) {
            EXPECT_GE(now, size - 1e-3) << "zoomed back in at " << t << " s";
            grown += now - size;
        }
        if (t >= 26.0) {
            EXPECT_NEAR(now, 12.0, 0.02) << "still zooming at " << t << " s";
        }
        EXPECT_FALSE(camera.at("cinematic").get<bool>()) << t;
        size = now;
        ++samples;
    }
    EXPECT_GE(samples, 15);
    EXPECT_LT(grown, 2.5) << "eased out once, from the view's size to the idle one";
}

}  // namespace
