// The wild played from a fresh start the way a player goes about it: a park
// bought up to the Triceratops pen, the meteor found (its coins once), the
// Triceratops alpha's lair found and left to count down while the game is
// closed, the alpha waiting on the next start with the arrow on it, charmed
// into the keeper's mount, the raptor taken again at the stable, and all of
// it kept by a third start that finds the meteor paid out already.
#include <gtest/gtest.h>

#include <string>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

const json& Named(const json& list, const std::string& name) {
    if (const json* found = testsupport::Named(list, name)) return *found;
    static const json none;
    ADD_FAILURE() << "no " << name << " in " << list;
    return none;
}

// Per stable slot: "-" without a button, "ride" or "riding".
json Slots(const json& dump) {
    json out = json::object();
    for (const json& slot : At(dump, "stable/stables/0/slots"))
        out[At(slot, "type").get<std::string>()] =
            !At(slot, "button").get<bool>() ? "-" : At(slot, "riding").get<bool>() ? "riding" : "ride";
    return out;
}

class WildSimTest : public ::testing::Test {
protected:
    testsupport::SimRun sim{"wild-sim"};
};

TEST_F(WildSimTest, ALandmarkPaysOnceAndAnAlphaOutOfItsLairBecomesTheMountChosenAtTheStable) {
    const auto t0 = testsupport::SimClockStart();
    json end = sim.PlayToDump(sim.Options(126.0, t0), sim.Script("tests/game/world/sim/explore_wild.jsonl"));
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log");

    json bought = sim.Read("bought.json");
    const int coinsBefore = At(bought, "coins/world");
    EXPECT_FALSE(At(Named(At(bought, "landmarks"), "Meteor"), "discovered").get<bool>());
    EXPECT_EQ(At(bought, "stable/caught"), json::array({"Velociraptor"})) << "the first kind is the keeper's from the start";

    json meteor = sim.Read("meteor.json");
    const json& found = Named(At(meteor, "landmarks"), "Meteor");
    EXPECT_TRUE(At(found, "discovered").get<bool>());
    EXPECT_EQ(At(found, "reward"), 100);
    EXPECT_EQ(At(found, "coinsThrown"), 20) << "100 in coins of 5";
    EXPECT_GE(At(meteor, "coins/world").get<int>(), coinsBefore + 15) << "the shower lies around the meteor";
    EXPECT_EQ(At(At(meteor, "prefs"), "Playzone_Level0(Clone)_Landmarks_Meteor_discovered/value"), 1);

    json lair = sim.Read("lair.json");
    const json& den = Named(At(lair, "lairs"), "TriceratopsLair");
    EXPECT_EQ(At(den, "kind"), "Triceratops");
    EXPECT_TRUE(At(den, "counting").get<bool>());
    EXPECT_FALSE(At(den, "opened").get<bool>());
    EXPECT_NE(At(den, "openTime"), "0");
    EXPECT_NEAR(At(den, "secondsLeft").get<double>(), 1200.0 - 15.0, 15.0);
    EXPECT_EQ(At(den, "countdown").get<std::string>().substr(0, 7), "00 h 19") << At(den, "countdown");

    // Two hours later the alpha waits outside and the arrow points at it.
    json ride = sim.PlayToDump(sim.Options(36.0, t0.AddSeconds(2 * 3600)),
                               sim.Script("tests/game/world/sim/alpha_and_stable.jsonl"));
    EXPECT_TRUE(At(ride, "log").empty()) << At(ride, "log");
    json arrived = sim.Read("arrived.json");
    const json& open = Named(At(arrived, "lairs"), "TriceratopsLair");
    EXPECT_TRUE(At(open, "opened").get<bool>());
    EXPECT_TRUE(At(open, "released").get<bool>());
    EXPECT_EQ(At(arrived, "navArrows/queue"), json::array({"AlphaTriceratops"}));
    EXPECT_EQ(At(arrived, "navArrows/arrows/0/target"), "AlphaTriceratops");
    EXPECT_TRUE(At(arrived, "navArrows/arrows/0/shown").get<bool>()) << "the lair is far off screen";
    EXPECT_FALSE(At(Named(At(arrived, "landmarks"), "Meteor"), "discovering").get<bool>());

    json ridden = sim.Read("ridden.json");
    EXPECT_EQ(At(ridden, "stable/mount"), "Triceratops");
    EXPECT_EQ(At(ridden, "stable/caught"), json::array({"Velociraptor", "Triceratops"}));
    EXPECT_TRUE(At(Named(At(ridden, "lairs"), "TriceratopsLair"), "caught").get<bool>());
    EXPECT_EQ(At(ridden, "navArrows/queue"), json::array()) << "the arrow is done with it";
    EXPECT_FALSE(At(ridden, "navArrows/arrows/0/shown").get<bool>());
    EXPECT_TRUE(At(ridden, "sprites/shown").contains("GameUI/MountHint")) << "the first alpha ridden says where mounts are chosen";
    EXPECT_EQ(At(At(ridden, "prefs"), "TUTORIAL_MOUNT_BUILDING/value"), 1);

    json stable = sim.Read("stable.json");
    EXPECT_TRUE(At(stable, "stable/stables/0/panelOpen").get<bool>()) << "standing still on the ring opened it";
    EXPECT_EQ(Slots(stable), (json{{"Velociraptor", "ride"}, {"Trex", "-"}, {"Triceratops", "riding"},
                                   {"Oviraptor", "-"}, {"Brachiosaurus", "-"}}));
    json switched = sim.Read("switched.json");
    EXPECT_EQ(At(switched, "stable/mount"), "Velociraptor");
    EXPECT_EQ(Slots(switched), (json{{"Velociraptor", "riding"}, {"Trex", "-"}, {"Triceratops", "ride"},
                                     {"Oviraptor", "-"}, {"Brachiosaurus", "-"}}));
    EXPECT_EQ(At(At(switched, "prefs"), "0_ridingDinoIndex/value"), 3);

    // A third start: the mount, the catches and the meteor's payment are kept.
    json again = sim.PlayToDump(sim.Options(26.0, t0.AddSeconds(2 * 3600 + 600)),
                                sim.Script("tests/game/world/sim/meteor_again.jsonl"));
    EXPECT_TRUE(At(again, "log").empty()) << At(again, "log");
    EXPECT_EQ(At(again, "stable/mount"), "Velociraptor");
    EXPECT_EQ(At(again, "stable/caught"), json::array({"Velociraptor", "Triceratops"}));
    const json& meteorAgain = Named(At(again, "landmarks"), "Meteor");
    EXPECT_TRUE(At(meteorAgain, "discovered").get<bool>());
    EXPECT_EQ(At(meteorAgain, "coinsThrown"), 0) << "walking in again pays nothing";
    EXPECT_FALSE(At(Named(At(again, "lairs"), "TriceratopsLair"), "released").get<bool>()) << "the lair stays empty";
    EXPECT_EQ(At(again, "navArrows/queue"), json::array());
}

}  // namespace
