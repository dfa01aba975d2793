// The first park from a fresh start, walked the way a player walks it: buy
// the Stegosaurus pen while standing in the corner of its spot that the
// fence goes up around, answer the pen's greeting, tame a Stegosaurus and
// lead it over the bare ground onto the paving and into its pen, then walk
// onto every other spot and buy it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Log.h"
#include "support/SimRun.h"

using nlohmann::json;

namespace {

glm::vec3 Vec(const json& v) { return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()}; }

const json& Named(const json& list, const std::string& name) {
    for (const json& d : list)
        if (d.at("name").get<std::string>() == name) return d;
    throw std::runtime_error("no \"" + name + "\" in the list");
}

// The Stegosaurus pen stands at (11, 0, 1), unturned: its fence spans 8 m
// with posts 0.3 m thick, its volume (the deck and the pen) x 7.5..14.5 and
// z -5..4.5.
bool InsideFence(glm::vec3 p, float radius) {
    return p.x > 6.85f - radius && p.x < 15.15f + radius && p.z > -3.15f - radius && p.z < 5.15f + radius;
}
bool InPenVolume(glm::vec3 p) { return p.x > 7.5f && p.x < 14.5f && p.z > -5.0f && p.z < 4.5f; }

TEST(WalkingPlayTest, BuyAPenStandingInItTameLeadOntoThePavingAndWalkToEverySpot) {
    testsupport::SimRun sim("walking-play");
    const std::vector<const char*> spots = {"WestGardenSpot", "FeederHouseSpot",   "UpgradeHouseSpot", "KioskSpot",
                                            "PlazaSpot",      "FountainSpot",      "EastLawnSpot",     "TriceratopsPenSpot",
                                            "NorthWalkSpot",  "TRexPenSpot",       "LookoutSpot"};
    std::string script =
        "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
        "{\"at\":5,\"do\":\"pref\",\"key\":\"Cash\",\"int\":10}\n"
        "{\"at\":5,\"do\":\"walk-to\",\"object\":\"EntranceWalkSpot\",\"within\":0.3}\n"
        // Onto the pen's spot with no cash left, then a step into its corner
        // over the pen's ground, and only then the money to pay with.
        "{\"at\":12,\"do\":\"walk-to\",\"object\":\"StegosaurusPenSpot\",\"within\":0.1}\n"
        "{\"at\":20,\"do\":\"joystick\",\"x\":0.8,\"z\":0.5}\n"
        "{\"at\":20.2,\"do\":\"joystick\",\"x\":0,\"z\":0}\n" +
        sim.Dump(21, "corner.json") + "{\"at\":21,\"do\":\"pref\",\"key\":\"Cash\",\"int\":2000}\n" +
        sim.Dump(26, "bought.json") +
        "{\"at\":26,\"do\":\"tap\",\"target\":\"GameUI/LevelUpLayer/LevelUpPanel/Claim\"}\n" + sim.Dump(27.5, "greeted.json") +
        // Out to the horned meadow, tame its Stegosaurus and back onto the start's paving.
        "{\"at\":28,\"do\":\"walk-to\",\"object\":\"HornedMeadow\",\"within\":14}\n"
        "{\"at\":44,\"do\":\"charm\",\"object\":\"Stego1\",\"amount\":100}\n"
        "{\"at\":45,\"do\":\"walk-to\",\"object\":\"StartPos\",\"within\":0.5}\n" +
        sim.Dump(58, "paving.json") +
        "{\"at\":58,\"do\":\"walk-to\",\"object\":\"StegosaurusPen/PenEntry\",\"within\":0.5}\n" +
        sim.Dump(80, "delivered.json") + "{\"at\":80,\"do\":\"pref\",\"key\":\"Cash\",\"int\":100000}\n";
    double at = 80.0;
    for (const char* spot : spots) {
        script += "{\"at\":" + std::to_string(at) + ",\"do\":\"walk-to\",\"object\":\"" + spot + "\",\"within\":0.3}\n";
        at += 30.0;
    }
    engine::LogCapture log;
    json end = sim.PlayToDump(sim.Options(at), script);

    const glm::vec3 corner = Vec(sim.Read("corner.json").at("keeper").at("position"));
    ASSERT_TRUE(InsideFence(corner, 0.0f)) << "the step took the keeper over the pen's ground: " << corner.x << ", "
                                           << corner.z;

    json bought = sim.Read("bought.json");
    ASSERT_EQ(bought.at("enclosures").size(), 1u) << "the pen was bought from its corner";
    const glm::vec3 out = Vec(bought.at("keeper").at("position"));
    EXPECT_FALSE(InsideFence(out, 0.55f)) << "shut in the new pen at " << out.x << ", " << out.z;
    EXPECT_FALSE(InPenVolume(out)) << "still in the pen's volume (its label over the screen)";

    json greeted = sim.Read("greeted.json");
    const json& open = greeted.at("ui").at("open");
    EXPECT_EQ(std::find(open.begin(), open.end(), "LevelUpPanel"), open.end()) << "the greeting closed on OK";

    json paving = sim.Read("paving.json");
    const json& follower = Named(paving.at("dinosaurs"), "Stego1");
    EXPECT_EQ(follower.at("state").get<std::string>(), "FollowState");
    const glm::vec3 keeper = Vec(paving.at("keeper").at("position"));
    const glm::vec3 stego = Vec(follower.at("position"));
    EXPECT_LT(glm::length(glm::vec2(keeper.x - stego.x, keeper.z - stego.z)), 4.0f)
        << "the follower came along onto the paving; it stands at " << stego.x << ", " << stego.z;

    json delivered = sim.Read("delivered.json");
    EXPECT_EQ(Named(delivered.at("enclosures"), "StegosaurusPen").at("caughtCount").get<int>(), 1);

    for (const json& p : end.at("purchases")) {
        const std::string name = p.at("name").get<std::string>();
        if (name == "ClosedGateSpot") continue;
        EXPECT_TRUE(p.at("isPurchased").get<bool>()) << name;
    }
    const auto errors = log.Texts(engine::LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
