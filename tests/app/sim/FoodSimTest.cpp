// Food and workers played from a fresh start: sleeping Stegosauruses woken by
// meat the keeper carries from the feeder house, one worker hired with cash
// and one with a watched video, and the two keeping the pen's feeder stocked.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

class FoodSimTest : public ::testing::Test {
protected:
    static std::vector<std::string> StegoStates(const json& dump) {
        std::vector<std::string> out;
        for (const auto& d : dump["dinosaurs"])
            if (d["name"].get<std::string>().rfind("Stego", 0) == 0 && d["layer"] == 9) out.push_back(d["state"]);
        return out;
    }
    static const json& Pen(const json& dump) {
        for (const auto& f : dump["feeds"])
            if (f["enclosure"] == "StegosaurusPen") return f;
        throw std::runtime_error("no Stegosaurus feeder in the dump");
    }
    testsupport::SimRun sim{"food-sim"};
};

TEST_F(FoodSimTest, CarryMeatToWakeThePenThenTwoWorkersKeepItStocked) {
    app::SimOptions o = sim.Options(486.0);
    o.trace = sim / "trace.jsonl";
    testsupport::Play(o, sim.Script("tests/game/park/sim/feed_and_hire.jsonl"), "feed_and_hire.jsonl");

    json asleep = sim.Read("asleep.json");
    EXPECT_EQ(StegoStates(asleep), (std::vector<std::string>{"SleepState", "SleepState"}));
    EXPECT_EQ(Pen(asleep)["count"], 0);

    json carrying = sim.Read("carrying.json");
    EXPECT_GE(carrying["keeper"]["stack"]["count"].get<int>(), 5) << "meat taken standing on the mat";
    ASSERT_EQ(carrying["feederBuildings"].size(), 1u);

    json hired = sim.Read("hired.json");
    EXPECT_EQ(hired["feederUpgrades"]["levels"], json::parse("[1, 1, 0, 0, 1]"));
    EXPECT_EQ(hired["workers"].size(), 1u);
    EXPECT_EQ(hired["feederUpgrades"]["rows"][0]["visible"], "rv") << "the next hire costs more than is left";
    EXPECT_EQ(hired["feederUpgrades"]["rows"][0]["label"], "60");
    // Each upgrade's confetti replaced the one before, so one rig is left, at the start.
    EXPECT_EQ(hired["previews"]["count"], 1);
    EXPECT_EQ(hired["previews"]["offsets"][0], 0.0);

    json fed = sim.Read("fed.json");
    EXPECT_GT(Pen(fed)["count"].get<int>(), 0);
    EXPECT_EQ(fed["feederUpgrades"]["levels"][0], 2) << "the video hired the second worker";
    EXPECT_EQ(fed["workers"].size(), 2u);
    for (const auto& s : StegoStates(fed)) EXPECT_NE(s, "SleepState");

    // Five minutes on, the workers have kept the feeder from running dry.
    int seconds = 0, carried = 0;
    for (const json& s : testsupport::Trace(o.trace)) {
        if (s["time"].get<double>() < 185.0) continue;
        ++seconds;
        EXPECT_GT(Pen(s)["count"].get<int>(), 0) << "at " << s["time"];
        for (const auto& st : StegoStates(s)) EXPECT_NE(st, "SleepState") << "at " << s["time"];
        for (const auto& w : s["workers"]) carried += w["state"] == "GoToEnclosure" ? 1 : 0;
    }
    EXPECT_GE(seconds, 300);
    EXPECT_GT(carried, 0) << "the workers walked meat to the pen";
}

}  // namespace
