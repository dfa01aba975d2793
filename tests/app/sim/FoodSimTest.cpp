// Food and workers played from a fresh start: sleeping Stegosauruses woken by
// meat the keeper carries from the feeder house, one worker hired with cash
// and one with a watched video; then a second pen bought and filled with
// Triceratops, and the two workers keeping both pens' feeders stocked.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

class FoodSimTest : public ::testing::Test {
protected:
    // The states of the dinosaurs of one species housed in a pen.
    static std::vector<std::string> Housed(const json& dump, const std::string& type) {
        std::vector<std::string> out;
        for (const auto& d : At(dump, "dinosaurs"))
            if (At(d, "type") == type && At(d, "layer") == 9) out.push_back(At(d, "state"));
        return out;
    }
    static const json& Feed(const json& dump, const std::string& pen) {
        for (const auto& f : At(dump, "feeds"))
            if (At(f, "enclosure") == pen) return f;
        throw std::runtime_error("no feeder of " + pen + " in the dump");
    }
    testsupport::SimRun sim{"food-sim"};
};

TEST_F(FoodSimTest, CarryMeatToWakeAPenThenTwoWorkersKeepTwoPensStocked) {
    app::SimOptions o = sim.Options(551.0);
    o.trace = sim / "trace.jsonl";
    testsupport::Play(o, sim.Script("tests/game/park/sim/feed_and_hire.jsonl"), "feed_and_hire.jsonl");

    json asleep = sim.Read("asleep.json");
    EXPECT_EQ(Housed(asleep, "Stegosaurus"), (std::vector<std::string>{"SleepState", "SleepState"}));
    EXPECT_EQ(At(Feed(asleep, "StegosaurusPen"), "count"), 0);

    json carrying = sim.Read("carrying.json");
    EXPECT_GE(At(carrying, "keeper/stack/count").get<int>(), 5) << "meat taken standing on the mat";
    ASSERT_EQ(At(carrying, "feederBuildings").size(), 1u);

    json hired = sim.Read("hired.json");
    EXPECT_EQ(At(hired, "feederUpgrades/levels"), json::parse("[1, 1, 0, 0, 1]"));
    EXPECT_EQ(At(hired, "workers").size(), 1u);
    EXPECT_EQ(At(hired, "feederUpgrades/rows/0/visible"), "rv") << "the next hire costs more than is left";
    EXPECT_EQ(At(hired, "feederUpgrades/rows/0/label"), "60");
    // Each upgrade's confetti replaced the one before, so one rig is left, at the start.
    EXPECT_EQ(At(hired, "previews/count"), 1);
    EXPECT_EQ(At(hired, "previews/offsets/0"), 0.0);

    json fed = sim.Read("fed.json");
    EXPECT_GT(At(Feed(fed, "StegosaurusPen"), "count").get<int>(), 0);
    EXPECT_EQ(At(fed, "feederUpgrades/levels/0"), 2) << "the video hired the second worker";
    EXPECT_EQ(At(fed, "workers").size(), 2u);
    for (const auto& s : Housed(fed, "Stegosaurus")) EXPECT_NE(s, "SleepState");

    // The second pen, bought on its spot once the plaza's group was, and
    // the two Triceratops of the horned meadow led into it.
    json second = sim.Read("second.json");
    const json* spot = testsupport::Named(At(second, "purchases"), "TriceratopsPenSpot");
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(At(*spot, "isPurchased"));
    EXPECT_EQ(At(sim.Read("trikes.json"), "team/count"), 2);
    json landed = sim.Read("landed.json");
    const json* pen = testsupport::Named(At(landed, "enclosures"), "TriceratopsPen");
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(At(*pen, "caughtCount"), 2);
    EXPECT_EQ(At(landed, "workers").size(), 2u);

    // From the meat the keeper brought, the first feeder never ran dry; from
    // the Triceratops' landing on, for five minutes, neither did the second,
    // restocked by both workers while every housed dinosaur stayed awake.
    // (The first sample that breaks this stops the test: the ones after it
    // tell no more.)
    int both = 0;
    std::vector<bool> carried(2, false);
    std::map<std::string, int> restocked, last;
    for (const json& s : testsupport::Trace(o.trace)) {
        const double t = At(s, "time").get<double>();
        if (t < 185.0) continue;
        ASSERT_GT(At(Feed(s, "StegosaurusPen"), "count").get<int>(), 0) << "at " << t;
        for (const auto& st : Housed(s, "Stegosaurus")) ASSERT_NE(st, "SleepState") << "at " << t;
        if (t < 250.0) continue;
        ++both;
        for (const char* name : {"StegosaurusPen", "TriceratopsPen"}) {
            const int count = At(Feed(s, name), "count").get<int>();
            ASSERT_GT(count, 0) << name << " at " << t;
            if (last.count(name) && count > last[name]) ++restocked[name];
            last[name] = count;
        }
        const auto trikes = Housed(s, "Triceratops");
        ASSERT_EQ(trikes.size(), 2u) << "at " << t;
        for (const auto& st : trikes) ASSERT_NE(st, "SleepState") << "at " << t;
        for (size_t i = 0; i < carried.size() && i < At(s, "workers").size(); ++i) {
            const json& w = At(s, "workers").at(i);
            if (At(w, "state") == "GoToEnclosure" && At(w, "stack").get<int>() > 0) carried[i] = true;
        }
    }
    EXPECT_GE(both, 300);
    EXPECT_GT(restocked.at("StegosaurusPen"), 0);
    EXPECT_GT(restocked.at("TriceratopsPen"), 0);
    EXPECT_TRUE(carried[0] && carried[1]) << "each worker walked meat to a pen";
    EXPECT_TRUE(At(sim.Read("later.json"), "log").empty()) << At(sim.Read("later.json"), "log");
}

}  // namespace
