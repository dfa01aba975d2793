// The journey between parks played from a fresh start: two of the first
// park's species led into their pens, its collection board read, the
// world-map ring stood on, the map browsed, the second park bought with cash
// and played, and the map reached again through the second park's ring.
// Restarts keep the bought park and start where the player left.
#include <gtest/gtest.h>

#include <string>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

class WorldMapJourneySimTest : public ::testing::Test {
protected:
    json Run(double seconds, const std::string& script) {
        return sim.PlayToDump(sim.Options(seconds, testsupport::SimClockStart().AddSeconds(3600)), script);
    }
    static const json& Building(const json& dump, int level) { return At(dump, "worldMap/buildings/" + std::to_string(level)); }
    testsupport::SimRun sim{"world-map-journey-sim"};
};

TEST_F(WorldMapJourneySimTest, CatchRideToTheMapBuyTheSecondParkPlayItAndComeBack) {
    json end = sim.PlayToDump(sim.Options(161.0), sim.Script("tests/game/world/sim/journey.jsonl"));
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log");

    // Delivered, not only tamed: two species of three are in the collection.
    json caught = sim.Read("caught.json");
    EXPECT_EQ(At(caught, "collection/levels/0/caught"), 2) << At(caught, "collection");
    EXPECT_EQ(At(caught, "collection/levels/0/species/0"), (json{{"caught", true}, {"type", "Stegosaurus"}}));
    EXPECT_EQ(At(caught, "collection/levels/0/species/2"), (json{{"caught", false}, {"type", "TRex"}}));
    EXPECT_FALSE(At(caught, "worldMap/open").get<bool>());

    // Standing on the board's ring opened the board with the count.
    json board = sim.Read("board.json");
    EXPECT_TRUE(At(board, "collection/board/open").get<bool>()) << At(board, "collection/board");
    EXPECT_EQ(At(board, "collection/board/counter"), "2/3");

    // The world-map ring left the park: no level, the map on the first park.
    json map = sim.Read("map.json");
    EXPECT_EQ(At(map, "currentLevel"), -1);
    EXPECT_TRUE(At(map, "worldMap/open").get<bool>());
    EXPECT_EQ(At(map, "worldMap/selectedWorld"), 1);
    EXPECT_EQ(At(map, "worldMap/panel"), "unlocked");
    EXPECT_EQ(At(map, "worldMap/texts/collection"), "2/3");
    EXPECT_TRUE(At(map, "worldMap/play").get<bool>());
    EXPECT_FALSE(At(map, "worldMap/left").get<bool>()) << "nothing left of the first park";
    EXPECT_EQ(At(map, "worldMap/cash"), std::to_string(At(map, "cash").get<int>())) << "the map shows the cash";

    // Right: the second park, its requirement met, for sale; not playable yet.
    json second = sim.Read("second.json");
    EXPECT_EQ(At(second, "worldMap/selectedWorld"), 2);
    EXPECT_EQ(At(second, "worldMap/panel"), "requirementsMet");
    const int price = At(Building(second, 1), "purchaseAmount").get<int>();
    EXPECT_EQ(At(second, "worldMap/texts/price"), std::to_string(price) + "$");
    EXPECT_FALSE(At(second, "worldMap/play").get<bool>()) << "a park not bought cannot be played";

    // Bought: the price is gone, the park is the player's and playable.
    json bought = sim.Read("bought.json");
    EXPECT_EQ(At(bought, "cash").get<int>(), At(second, "cash").get<int>() - price);
    EXPECT_TRUE(At(Building(bought, 1), "isPurchased").get<bool>());
    EXPECT_EQ(At(bought, "worldMap/panel"), "unlocked");
    EXPECT_TRUE(At(bought, "worldMap/play").get<bool>());
    EXPECT_EQ(At(bought, "passiveIncome/timers").size(), 2u);
    EXPECT_GT(At(bought, "passiveIncome/timers/1/secondsLeft").get<double>(), 1790.0) << "its income period started";

    // Play: the second park is loaded and the map is gone.
    json played = sim.Read("played.json");
    EXPECT_EQ(At(played, "currentLevel"), 1);
    EXPECT_FALSE(At(played, "worldMap/open").get<bool>());
    EXPECT_EQ(At(played, "ui/texts/cash"), std::to_string(At(played, "cash").get<int>()));

    // Its own ring leads back to the map, which still shows it.
    json back = sim.Read("back.json");
    EXPECT_EQ(At(back, "currentLevel"), -1);
    EXPECT_TRUE(At(back, "worldMap/open").get<bool>());
    EXPECT_EQ(At(back, "worldMap/selectedWorld"), 2);

    // A restart on the map: the map again, the second park still bought and
    // nothing caught forgotten, though no park is loaded.
    json restart = Run(6.0, "");
    EXPECT_EQ(At(restart, "currentLevel"), -1);
    EXPECT_TRUE(At(restart, "worldMap/open").get<bool>());
    EXPECT_TRUE(At(Building(restart, 1), "isPurchased").get<bool>());
    EXPECT_EQ(At(restart, "collection/levels/0/caught"), 2);
    EXPECT_EQ(At(restart, "worldMap/texts/collection"), "2/3");
    EXPECT_EQ(At(restart, "cash"), At(back, "cash"));

    // From there into the second park, and a restart starts in it.
    Run(8.0, R"({"at":4,"do":"tap","target":"WorldMapUI/Right"}
{"at":5,"do":"tap","target":"WorldMapUI/Play"})");
    json again = Run(6.0, "");
    EXPECT_EQ(At(again, "currentLevel"), 1);
    EXPECT_FALSE(At(again, "worldMap/open").get<bool>());
    EXPECT_TRUE(At(Building(again, 1), "isPurchased").get<bool>());
}

}  // namespace
