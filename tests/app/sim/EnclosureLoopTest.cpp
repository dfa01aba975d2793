// The core loop of the first park, played from a fresh start: buy the first
// spots with the coins by the start, charm and tame both Stegosauruses of the
// horned meadow, lead them into their pen, claim the level-up bonus, let the
// visitors come and pay, collect the coins and buy the next spot with them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/base/Log.h"
#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

using testsupport::Named;

class EnclosureLoopTest : public ::testing::Test {
protected:
    testsupport::SimRun sim{"enclosure-loop"};
};

TEST_F(EnclosureLoopTest, CharmDeliverEarnAndBuyTheNextSpot) {
    app::SimOptions o = sim.Options(138.0);
    o.trace = sim / "trace.jsonl";
    // The loading screen hands over after about 3.5 s; buying the Stegosaurus
    // pen flies the camera to the plaza's spot, which holds the keeper a while.
    const std::string script =
        "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
        "{\"at\":5,\"do\":\"walk-to\",\"object\":\"CoinsEast1\",\"within\":0.3}\n"
        "{\"at\":6.5,\"do\":\"walk-to\",\"object\":\"CoinsWest1\",\"within\":0.3}\n"
        "{\"at\":9,\"do\":\"walk-to\",\"object\":\"CoinsWest2\",\"within\":0.3}\n"
        "{\"at\":10,\"do\":\"walk-to\",\"object\":\"CoinsEast2\",\"within\":0.3}\n"
        "{\"at\":13,\"do\":\"walk-to\",\"object\":\"EntranceWalkSpot\",\"within\":0.3}\n"
        "{\"at\":18,\"do\":\"walk-to\",\"object\":\"WestGardenSpot\",\"within\":0.3}\n"
        "{\"at\":23,\"do\":\"walk-to\",\"object\":\"StegosaurusPenSpot\",\"within\":0.3}\n" +
        sim.Dump(35, "bought.json") +
        // Toward the herd, stopping short of alarming it, and charm its
        // Stegosaurus to the full; then the one strayed to the red cliffs.
        "{\"at\":36,\"do\":\"walk-to\",\"object\":\"HornedMeadow\",\"within\":14}\n"
        "{\"at\":44,\"do\":\"charm\",\"object\":\"Stego1\",\"amount\":100}\n"
        "{\"at\":46,\"do\":\"walk-to\",\"object\":\"RedCliffs\",\"within\":14}\n"
        "{\"at\":58,\"do\":\"charm\",\"object\":\"Stego2\",\"amount\":100}\n" +
        sim.Dump(59, "tamed.json") +
        "{\"at\":62,\"do\":\"walk-to\",\"object\":\"PenEntry\",\"within\":0.5}\n" + sim.Dump(104, "delivered.json") +
        // The pen's greeting ("OK") is still open; the level-up panel waits behind it.
        "{\"at\":104,\"do\":\"tap\",\"target\":\"GameUI/LevelUpLayer/LevelUpPanel/Claim\"}\n"
        "{\"at\":106,\"do\":\"tap\",\"target\":\"GameUI/LevelUpLayer/LevelUpPanel/Claim\"}\n" +
        sim.Dump(112, "claimed.json") +
        "{\"at\":112,\"do\":\"walk-to\",\"object\":\"Pile\",\"within\":0.3}\n"
        // Across the pile's rows, which step back from its origin.
        "{\"at\":116,\"do\":\"joystick\",\"x\":0.4,\"z\":-0.4}\n"
        "{\"at\":116.6,\"do\":\"joystick\",\"x\":0,\"z\":0.5}\n"
        "{\"at\":117.2,\"do\":\"joystick\",\"x\":0.4,\"z\":-0.4}\n"
        "{\"at\":117.8,\"do\":\"joystick\",\"x\":0,\"z\":0}\n"
        "{\"at\":120,\"do\":\"walk-to\",\"object\":\"PlazaSpot\",\"within\":0.3}\n" +
        sim.Dump(137, "next.json");
    engine::LogCapture log;
    testsupport::Play(o, script);

    json bought = sim.Read("bought.json");
    ASSERT_EQ(At(bought, "enclosures").size(), 1u) << "only the bought pen is in the park";
    EXPECT_EQ(At(bought, "enclosures/0/name"), "StegosaurusPen");
    EXPECT_EQ(At(bought, "enclosures/0/label"), "Level 1");
    const int cashBefore = At(bought, "cash").get<int>();

    json tamed = sim.Read("tamed.json");
    EXPECT_EQ(At(tamed, "team/count"), 2);

    json delivered = sim.Read("delivered.json");
    const json& pen = At(delivered, "enclosures/0");
    EXPECT_EQ(At(pen, "caughtCount"), 2);
    EXPECT_EQ(At(pen, "level"), 1) << "the second landing reached the first threshold";
    EXPECT_EQ(At(pen, "label"), "Level 2");
    EXPECT_EQ(At(pen, "cashReward"), 60);
    EXPECT_EQ(At(pen, "shown"), 2);
    EXPECT_EQ(At(delivered, "team/count"), 0);
    for (const char* name : {"Stego1", "Stego2"}) {
        const json* d = Named(At(delivered, "dinosaurs"), name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(At(*d, "layer"), 9) << name;
        const std::string state = At(*d, "state");
        EXPECT_TRUE(state == "WanderInCage" || state == "IdleState" || state == "SleepState") << name << " " << state;
    }

    json claimed = sim.Read("claimed.json");
    EXPECT_EQ(At(claimed, "cash").get<int>(), cashBefore + 100) << "the level-up bonus, paid once";
    EXPECT_EQ(At(claimed, "prefs/TUTORIAL_VISITOR_LEAVED/value"), 1) << "the first visitor has left";
    const int pile = At(claimed, "enclosures/0/pile/count").get<int>();
    EXPECT_GE(pile, 24) << "at least two visitors paid 12 coins each";

    // Along the way: the dinosaurs jumped in, visitors watched.
    std::set<std::string> dinoStates, visitorStates;
    for (const json& s : testsupport::Trace(o.trace)) {
        if (s.contains("dinosaurs"))
            for (const char* name : {"Stego1", "Stego2"})
                if (const json* d = Named(At(s, "dinosaurs"), name)) dinoStates.insert(At(*d, "state").get<std::string>());
        if (s.contains("visitors"))
            for (const auto& v : At(s, "visitors/each")) visitorStates.insert(At(v, "state").get<std::string>());
    }
    EXPECT_TRUE(dinoStates.count("GoToEnclosureState"));
    EXPECT_TRUE(dinoStates.count("WanderInCage"));
    for (const char* s : {"GoToEnclosure", "None", "GoingToExit"}) EXPECT_TRUE(visitorStates.count(s)) << s;

    json next = sim.Read("next.json");
    const json* plaza = Named(At(next, "purchases"), "PlazaSpot");
    ASSERT_NE(plaza, nullptr);
    EXPECT_TRUE(At(*plaza, "isPurchased")) << "bought with the visitors' coins";
    EXPECT_EQ(At(next, "enclosures/0/pile/count"), 0) << "every coin collected";
    EXPECT_EQ(At(next, "cash").get<int>(), cashBefore + 100 + 5 * pile - 150);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

}  // namespace
