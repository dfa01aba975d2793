// A pen whose payment outgrows its coin pile, played from a fresh start: the
// T-Rex pen at level 2 pays 275 a visitor, 55 coins of 5, and its pile holds
// 48. Every visit still pays in full, the pile filling and the rest reaching
// the cash, and walking over the pile collects its coins at 5 each.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

class PenPaySimTest : public ::testing::Test {
protected:
    static const json& Pen(const json& dump, const std::string& name) {
        if (const json* pen = testsupport::Named(dump.at("enclosures"), name)) return *pen;
        throw std::runtime_error("no enclosure " + name + " in the dump");
    }
    // What the player has earned so far: the cash and the coins on the pile.
    static int Earned(const json& dump) {
        return dump.at("cash").get<int>() + 5 * Pen(dump, "TRexPen").at("pile").at("count").get<int>();
    }
    testsupport::SimRun sim{"pen-pay-sim"};
};

TEST_F(PenPaySimTest, TheTRexPenAtLevelTwoPaysEveryVisitInFullAndItsPileIsCollected) {
    app::SimOptions o = sim.Options(369.0);
    testsupport::Play(o, sim.Script("tests/game/park/sim/trex_pen_pays.jsonl"), "trex_pen_pays.jsonl");

    json fed = sim.Read("fed.json");
    const json& pen = Pen(fed, "TRexPen");
    EXPECT_EQ(pen.at("level"), 2);
    EXPECT_EQ(pen.at("caughtCount"), 4);
    EXPECT_EQ(pen.at("cashReward"), 275);
    EXPECT_EQ(pen.at("pile").at("max"), 48) << "the payment is more coins than the pile holds";

    // A minute of visitors watched from the deck, the keeper off the pile.
    json paid = sim.Read("paid.json");
    const json& full = Pen(paid, "TRexPen");
    EXPECT_EQ(full.at("pile").at("count"), 48) << "the pile fills";
    const int earned = Earned(paid) - Earned(fed);
    EXPECT_GE(earned, 3 * 275) << "several visits paid";
    EXPECT_EQ(earned % 275, 0) << "each visit pays its 275 whole";
    EXPECT_GT(paid.at("cash").get<int>(), fed.at("cash").get<int>()) << "what the full pile cannot take reaches the cash";

    // Walking over the pile turns its coins into cash at 5 each; visitors
    // paying meanwhile add whole payments.
    json collected = sim.Read("collected.json");
    const int picked = full.at("pile").at("count").get<int>() - Pen(collected, "TRexPen").at("pile").at("count").get<int>();
    EXPECT_GE(picked, 24) << "the walk crossed the pile";
    EXPECT_EQ((Earned(collected) - Earned(paid)) % 275, 0) << "collected coins are worth what was thrown";
    EXPECT_GE(collected.at("cash").get<int>() - paid.at("cash").get<int>(), 5 * picked);
    for (const json& line : collected.at("log")) ADD_FAILURE() << line;
}

}  // namespace
