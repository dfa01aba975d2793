// Passive income played across restarts: the first park's period runs from
// the first start; after 30 minutes the pop-up's plain button pays a third of
// the period and starts the next one, and a restart 20 minutes later finds
// 10 minutes left.
#include <gtest/gtest.h>

#include <string>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

class PassiveIncomeSimTest : public ::testing::Test {
protected:
    json Run(engine::DateTime start, double seconds, const std::string& script) {
        app::SimOptions o = sim.Options(seconds, start);
        const std::string last = sim.Dump(seconds - 0.25, "end.json");
        testsupport::Play(o, script.empty() ? last : script + "\n" + last);
        return sim.Read("end.json");
    }
    testsupport::SimRun sim{"passive-income-sim"};
};

TEST_F(PassiveIncomeSimTest, CollectAfterHalfAnHourThenARestartTwentyMinutesLaterFindsTenMinutesLeft) {
    const auto t0 = testsupport::SimClockStart();
    // First start: the home page tutorial counts as done, so the next start greets with the pop-up.
    json first = Run(t0, 6.0, R"({"at":0.5,"do":"pref","key":"IS_HOMEPAGE_TUTORIAL_FINISHED","int":1})");
    ASSERT_EQ(At(first, "passiveIncome/timers").size(), 2u) << At(first, "passiveIncome");
    EXPECT_GT(At(first, "passiveIncome/timers/0/secondsLeft").get<double>(), 1790.0) << At(first, "passiveIncome") << At(first, "time");
    EXPECT_EQ(At(first, "passiveIncome/incomeData/0"), 900.0) << "the first park's base pays 900 a period";
    // The first park's three chests are published from its first frames.
    ASSERT_TRUE(first.contains("chests"));
    EXPECT_EQ(At(first, "chests").size(), 3u) << At(first, "chests");

    // Second start, 5 minutes later: the period finishes half an hour in and is collected.
    const auto t1 = t0.AddSeconds(300);
    const int cashBefore = At(first, "cash");
    json second = Run(t1, 11.0,
                      std::string(R"({"at":5,"do":"clock","advance":1800})") + "\n" +
                          R"({"at":6,"do":"dump","file":")" + sim.File("finished.json") + R"("})" + "\n" +
                          R"({"at":9,"do":"tap","target":"GameUI/IncomePopUp/Rows/Level0/Collect/Plain"})");
    json finished = sim.Read("finished.json");
    EXPECT_TRUE(At(finished, "passiveIncome/timers/0/finished"));
    EXPECT_EQ(At(second, "cash").get<int>(), cashBefore + 300) << "a third of 900, credited when granted";
    EXPECT_FALSE(At(second, "passiveIncome/timers/0/finished"));
    const double left = At(second, "passiveIncome/timers/0/secondsLeft");
    EXPECT_NEAR(left, 1800.0 - 1.75, 1.0) << "the next period started at the collect";

    // Third start, 20 minutes after the collect.
    const auto collectedAt = t1.AddSeconds(1800 + 9);
    json third = Run(collectedAt.AddSeconds(20 * 60), 5.0, "");
    EXPECT_NEAR(At(third, "passiveIncome/timers/0/secondsLeft").get<double>(), 600.0 - 4.75, 2.0);
    EXPECT_FALSE(At(third, "passiveIncome/timers/0/finished"));
}

// Until the home page tutorial is over no start is greeted with the income
// pop-up, however long a period has been finished: the first collection is
// the world map's, which pays the tutorial's own amount (a third of it with
// the plain button, as ten coins) and ends the tutorial; from then on the
// pop-up greets a start into a park.
TEST_F(PassiveIncomeSimTest, TheFirstCollectionIsTheWorldMapsTutorialAndThenThePopUpGreetsAStart) {
    const auto t0 = testsupport::SimClockStart();
    json first = Run(t0, 6.0, "");
    EXPECT_EQ(At(first, "ui/open"), json::array({"MainMenuPanel"})) << "nothing has finished yet";
    const int cashBefore = At(first, "cash").get<int>();

    json second = Run(t0.AddSeconds(31 * 60), 18.0,
                      R"({"at":6,"do":"dump","file":")" + sim.File("finished.json") + R"("})" + "\n" +
                          R"({"at":6.5,"do":"tap","target":"GameUI/StartPress"})" + "\n" +
                          R"({"at":7,"do":"walk-to","object":"WorldMapRing/Ring","within":0.3})" + "\n" +
                          R"({"at":13,"do":"dump","file":")" + sim.File("map.json") + R"("})" + "\n" +
                          R"({"at":16,"do":"tap","target":"WorldMapUI/Panel/Unlocked/Collect/Plain"})");
    json finished = sim.Read("finished.json");
    EXPECT_TRUE(At(finished, "passiveIncome/timers/0/finished").get<bool>());
    EXPECT_EQ(At(finished, "ui/open"), json::array({"MainMenuPanel"})) << "no pop-up before the tutorial";
    json map = sim.Read("map.json");
    EXPECT_TRUE(At(map, "worldMap/open").get<bool>());
    EXPECT_EQ(At(map, "worldMap/texts/collect"), "700 $") << "the tutorial's amount";
    EXPECT_EQ(At(map, "worldMap/texts/collectPlain"), "GET 230 $");
    EXPECT_EQ(At(second, "cash").get<int>(), cashBefore + 230) << "a third of 700, paid as ten coins of 23";
    EXPECT_EQ(At(second, "prefs/IS_HOMEPAGE_TUTORIAL_FINISHED/value"), 1);
    EXPECT_FALSE(At(second, "passiveIncome/timers/0/finished").get<bool>()) << "the next period runs";

    // Back into the park at the next start: the pop-up greets it now.
    json third = Run(t0.AddSeconds(33 * 60), 8.0,
                     R"({"at":4,"do":"tap","target":"WorldMapUI/Play"})" "\n" R"({"at":7,"do":"dump","file":")" +
                         sim.File("greeted.json") + R"("})");
    EXPECT_EQ(At(third, "currentLevel"), 0);
    json restart = Run(t0.AddSeconds(34 * 60), 6.0, "");
    EXPECT_EQ(At(restart, "ui/open"), json::array({"MainMenuPanel", "IncomePopUp"}));
}

}  // namespace
