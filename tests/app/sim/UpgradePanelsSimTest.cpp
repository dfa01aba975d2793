// The two upgrade houses played from a fresh start: once bought each shows
// its name sign and its ring's icon; an open panel shows the buttons the cash
// allows now, and stepping off a ring closes its panel, so neither is left
// standing over the park.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

class UpgradePanelsSimTest : public ::testing::Test {
protected:
    static std::vector<std::string> Visible(const json& shop) {
        std::vector<std::string> out;
        for (const json& row : shop.at("rows")) out.push_back(row.at("visible").is_string() ? row.at("visible").get<std::string>() : "");
        return out;
    }
    testsupport::SimRun sim{"upgrade-panels-sim"};
};

TEST_F(UpgradePanelsSimTest, APanelFollowsTheCashAndClosesWhenTheKeeperStepsOffItsRing) {
    app::SimOptions o = sim.Options(56.0);
    testsupport::Play(o, sim.Script("tests/game/progression/sim/panels_close_and_follow_cash.jsonl"),
                      "panels_close_and_follow_cash.jsonl");

    json open = sim.Read("open.json");
    ASSERT_TRUE(open.at("upgradeHouse").at("panelOpen").get<bool>());
    EXPECT_EQ(open.at("cash"), 70);
    EXPECT_EQ(Visible(open.at("upgradeHouse")), (std::vector<std::string>{"cash", "cash", "cash", "video", "cash"}))
        << "the radius level costs more than 70";

    json rich = sim.Read("rich.json");
    EXPECT_EQ(rich.at("cash"), 615);
    EXPECT_EQ(Visible(rich.at("upgradeHouse")), (std::vector<std::string>(5, "cash"))) << "redrawn for the new cash";

    json left = sim.Read("left.json");
    EXPECT_FALSE(left.at("upgradeHouse").at("panelOpen").get<bool>()) << "the keeper walked off the ring";

    json feeder = sim.Read("feeder.json");
    ASSERT_TRUE(feeder.at("feederUpgrades").at("panelOpen").get<bool>());
    EXPECT_FALSE(feeder.at("upgradeHouse").at("panelOpen").get<bool>());
    // Both bought houses show their signs, and their rings their icons.
    const json& shown = feeder.at("sprites").at("shown");
    const std::string tiles = "Playzone/Level0(Clone)/Park/Tiles/";
    for (const auto& [path, sprite] : {std::pair<std::string, std::string>{"FeederHouse/NameSign/Icon", "meat"},
                                       {"FeederHouse/Station/Ring/Icon", "feeder_hire"},
                                       {"FeederHouse/Mat/Icon", "meat"},
                                       {"UpgradeHouse/NameSign/Icon", "star"},
                                       {"UpgradeHouse/House/Ring/Icon", "star"}}) {
        ASSERT_TRUE(shown.contains(tiles + path)) << path;
        EXPECT_EQ(shown.at(tiles + path).at("sprite"), sprite) << path;
    }

    json off = sim.Read("off.json");
    EXPECT_FALSE(off.at("feederUpgrades").at("panelOpen").get<bool>()) << "one step off the station's ring";
    for (const json& line : off.at("log")) ADD_FAILURE() << line;
}

}  // namespace
