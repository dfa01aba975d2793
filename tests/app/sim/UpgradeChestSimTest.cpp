// Rewards and upgrades played from a fresh start: the plaza chest opened on
// the way and paid for its video, then the upgrade house bought as a tile and
// one level of each track bought with cash on its panel, and a second charm
// level with a video (one closed early first). A restart rebuilds the
// keeper's values from the saved levels.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

class UpgradeChestSimTest : public ::testing::Test {
protected:
    json Run(engine::DateTime start, double seconds, const std::string& script) {
        return sim.PlayToDump(sim.Options(seconds, start), script);
    }
    // The analytics log's advertisement events: placement and wall-clock time.
    std::vector<std::pair<std::string, std::string>> AdEvents() const {
        std::ifstream in(sim / "analytics.jsonl");
        std::vector<std::pair<std::string, std::string>> out;
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line);
            if (At(e, "event") == "ad") out.emplace_back(At(e, "placement"), At(e, "time"));
        }
        return out;
    }
    static const json& Chest(const json& dump, const std::string& name) {
        if (const json* c = testsupport::Named(At(dump, "chests"), name)) return *c;
        static const json none;
        ADD_FAILURE() << "no chest " << name << " in " << At(dump, "chests");
        return none;
    }
    // The values the house raises, in track order.
    static json Upgraded(const json& dump) {
        const json& k = At(dump, "keeper");
        return {At(k, "teamMax"), At(k, "speed"), At(k, "damage"), At(k, "viewRadius"), At(k, "stackCapacity")};
    }
    static json Rows(std::vector<std::pair<std::string, std::string>> rows) {
        json out = json::array();
        for (auto& [visible, label] : rows) out.push_back({{"label", label}, {"visible", visible}});
        return out;
    }
    testsupport::SimRun sim{"upgrade-chest-sim"};
};

TEST_F(UpgradeChestSimTest, AChestVideoPaysThenCashAndAVideoBuyUpgradesThatARestartKeeps) {
    const auto t0 = testsupport::SimClockStart();
    json end = Run(t0, 58.0, sim.Script("tests/game/progression/sim/chest_and_upgrades.jsonl"));
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log");

    // Walking up opened the chest: its label and offer are up, nothing paid yet.
    json chest = sim.Read("chest.json");
    EXPECT_EQ(At(chest, "cash"), 100) << "the twenty starting coins";
    EXPECT_TRUE(At(Chest(chest, "ChestPlaza"), "started").get<bool>());
    EXPECT_TRUE(At(Chest(chest, "ChestPlaza"), "label").get<bool>());
    EXPECT_FALSE(At(Chest(chest, "ChestPlaza"), "rewarded").get<bool>());

    // The watched video paid 250 at once and sent the chest to respawn.
    json paid = sim.Read("paid.json");
    EXPECT_EQ(At(paid, "cash"), 350);
    const json& plaza = Chest(paid, "ChestPlaza");
    EXPECT_TRUE(At(plaza, "rewarded").get<bool>());
    EXPECT_TRUE(At(plaza, "respawning").get<bool>());
    EXPECT_FALSE(At(plaza, "available").get<bool>());
    EXPECT_GT(At(plaza, "timer").get<double>(), 590.0) << plaza;

    // Standing still on the ring opened the panel; 350 less the two tiles.
    json panel = sim.Read("panel.json");
    EXPECT_EQ(At(panel, "cash"), 320);
    EXPECT_TRUE(At(panel, "upgradeHouse/panelOpen").get<bool>());
    EXPECT_EQ(At(panel, "upgradeHouse/levels"), json::parse("[0, 0, 0, 0, 0]"));
    EXPECT_EQ(At(panel, "upgradeHouse/rows"),
              Rows({{"cash", "Free"}, {"cash", "40"}, {"cash", "50"}, {"cash", "120"}, {"cash", "60"}}));
    EXPECT_EQ(Upgraded(panel), json::parse("[3, 7, 4, 7, 10]")) << At(panel, "keeper");

    // One level of each track for cash: 320 - 0 - 40 - 50 - 120 - 60.
    json cash = sim.Read("cash.json");
    EXPECT_EQ(At(cash, "cash"), 50);
    EXPECT_EQ(At(cash, "ui/texts/cash"), "50") << "the counter shows what is left";
    EXPECT_EQ(At(cash, "ui/open"), json::array()) << "the main menu went with the first touch";
    EXPECT_EQ(At(cash, "upgradeHouse/levels"), json::parse("[1, 1, 1, 1, 1]"));
    EXPECT_EQ(Upgraded(cash), json::parse("[4, 8, 5, 8, 12]")) << At(cash, "keeper");
    EXPECT_EQ(At(cash, "upgradeHouse/rows"),
              Rows({{"video", "80"}, {"video", "100"}, {"video", "130"}, {"video", "300"}, {"video", "150"}}))
        << "each row offers the video once 50 is short of its price";

    json closed = sim.Read("closed.json");
    EXPECT_EQ(At(closed, "upgradeHouse/levels"), json::parse("[1, 1, 1, 1, 1]")) << "a video closed early gives nothing";
    EXPECT_EQ(At(closed, "keeper/damage"), 5);

    json video = sim.Read("video.json");
    EXPECT_EQ(At(video, "cash"), 50) << "a video costs nothing";
    EXPECT_EQ(At(video, "upgradeHouse/levels"), json::parse("[1, 1, 2, 1, 1]"));
    EXPECT_EQ(At(video, "keeper/damage"), 6);
    EXPECT_EQ(At(video, "upgradeHouse/rows/2"), (json{{"label", "280"}, {"visible", "video"}}));

    // One reward event per watched video, the house's after the watched one
    // started at 49 s (not the closed one at 46 s).
    auto ads = AdEvents();
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].first, "rewardedChestAD");
    EXPECT_EQ(ads[1].first, "upgradeHouseUpgradeRV");
    EXPECT_GE(ads[1].second, "2026-01-01T12:00:49") << ads[1].second;

    // A restart: the house replays its saved levels onto the fresh keeper.
    json again = Run(t0.AddSeconds(60), 5.0, "");
    EXPECT_TRUE(At(again, "log").empty()) << At(again, "log");
    EXPECT_EQ(At(again, "cash"), 50);
    EXPECT_EQ(At(again, "upgradeHouse/levels"), json::parse("[1, 1, 2, 1, 1]"));
    EXPECT_EQ(Upgraded(again), json::parse("[4, 8, 6, 8, 12]")) << At(again, "keeper");
    EXPECT_TRUE(At(Chest(again, "ChestPlaza"), "respawning").get<bool>());
    EXPECT_FALSE(At(Chest(again, "ChestPlaza"), "available").get<bool>());
}

}  // namespace
