// The first half of the core loop from a fresh start, played the way a player
// plays it: buy the Stegosaurus pen, ride out to the horned herd, stand facing
// the Stegosaurus until it is tamed, and ride on with it following. The
// Triceratops of the same herd have no pen: the keeper shows them its no-cage
// icon and never charms them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "support/HousedSpecies.h"
#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

const json* Dino(const json& state, const std::string& name) { return testsupport::Named(At(state, "dinosaurs"), name); }

double Flat(const json& a, const json& b) {
    return std::hypot(a.at(0).get<double>() - b.at(0).get<double>(), a.at(2).get<double>() - b.at(2).get<double>());
}

class CharmSimTest : public ::testing::Test {
protected:
    // A fresh start in this test's data folder, dumping to end.json.
    app::SimOptions Options(double seconds) const {
        app::SimOptions o = sim.Options(seconds);
        o.dump = sim / "end.json";
        return o;
    }
    testsupport::SimRun sim{"charm-sim"};
};

TEST_F(CharmSimTest, AStegosaurusIsTamedAfterFiveHitsAndFollowsWhileTriceratopsGetTheNoCageIcon) {
    app::SimOptions o = Options(63.0);
    o.trace = sim / "trace.jsonl";
    testsupport::Play(o, sim.Script("tests/game/player/sim/charm_tame_follow.jsonl"));
    json end = sim.Read("end.json");
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log");

    // Before the pen the keeper could charm nothing; buying it opened the species.
    json pen = sim.Read("pen.json");
    EXPECT_EQ(At(pen, "enclosureData"), json::parse(R"([{"type": "Stegosaurus", "isPurchased": true},
        {"type": "Triceratops", "isPurchased": false}, {"type": "TRex", "isPurchased": false}])"));
    EXPECT_EQ(At(pen, "team"), json::parse(R"({"count": 0, "max": 3, "full": false, "followers": []})"));
    EXPECT_EQ(At(pen, "keeper/fov/viewRadius"), 7.0);
    EXPECT_EQ(At(pen, "keeper/attack/damage"), 4.0);

    // Tamed after ceil(20 / 4) = 5 hits, one every half second, the last one taming.
    std::vector<double> hits;
    double tamedAt = -1;
    for (const auto& s : At(end, "sounds")) {
        if (At(s, "clip") == "attack" && tamedAt < 0) hits.push_back(At(s, "time").get<double>());
        if (At(s, "clip") == "tame" && tamedAt < 0) tamedAt = At(s, "time").get<double>();
    }
    ASSERT_EQ(hits.size(), 5u) << At(end, "sounds");
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 0.5, 0.05);
    EXPECT_NEAR(tamedAt, hits.back(), 1e-6);

    json tamed = sim.Read("tamed.json");
    const json* stego = Dino(tamed, "Stego1");
    ASSERT_NE(stego, nullptr);
    EXPECT_EQ(At(*stego, "layer"), 13);
    EXPECT_EQ(At(*stego, "state"), "FollowState");
    EXPECT_EQ(At(*stego, "currentHealth"), 20.0);
    EXPECT_EQ(At(tamed, "team"), json::parse(R"({"count": 1, "max": 3, "full": false,
        "followers": [{"name": "Stego1", "type": "Stegosaurus"}]})"));

    // Every second of the run: the Triceratops were looked at with the no-cage
    // icon and never took any charm.
    bool noCageShown = false;
    for (const json& state : testsupport::Trace(o.trace)) {
        if (!state.contains("dinosaurs")) continue;
        for (const char* name : {"Trike1", "Trike2"}) {
            const json* trike = Dino(state, name);
            if (!trike) continue;
            EXPECT_EQ(At(*trike, "currentHealth"), 0.0) << name << " at " << At(state, "time");
            EXPECT_FALSE(At(*trike, "targeted")) << name << " at " << At(state, "time");
            if (At(*trike, "noCage") == true && At(state, "keeper/attack/target") == name) noCageShown = true;
        }
    }
    EXPECT_TRUE(noCageShown) << "the keeper looked at a Triceratops and showed it has no pen";

    // 30 m of riding later the follower is right behind the keeper.
    json walked = sim.Read("walked.json");
    const json& keeperAt = At(walked, "keeper/position");
    EXPECT_GT(Flat(keeperAt, At(tamed, "keeper/position")), 20.0) << "the keeper rode more than 20 m";
    const json* follower = Dino(walked, "Stego1");
    ASSERT_NE(follower, nullptr);
    EXPECT_LT(Flat(At(*follower, "position"), keeperAt), 5.0) << "it kept up";
    EXPECT_EQ(At(walked, "team/count"), 1);
}

// The wild Velociraptors and Compsognathus counted as housed, so that a team
// can be filled within seconds of the start.
const std::set<std::string> kRaptors = {"Velociraptor", "Compsognathus"};

const std::string kFillTheTeam =
    "{\"at\": 4.5, \"do\": \"tap\", \"target\": \"GameUI/StartPress\"}\n"
    "{\"at\": 6, \"do\": \"charm\", \"object\": \"Raptor1\", \"amount\": 100}\n"
    "{\"at\": 6.5, \"do\": \"charm\", \"object\": \"Raptor2\", \"amount\": 100}\n"
    "{\"at\": 7, \"do\": \"charm\", \"object\": \"Compy1\", \"amount\": 100}\n";

// The interface shows the team's count and, once three follow, its full badge
// (the badge is wired to the team from the game scene).
TEST_F(CharmSimTest, TheTeamCounterAndItsFullBadgeFollowTheTeam) {
    testsupport::HousedSpecies park(sim.Data(), kRaptors);
    app::SimOptions o = Options(9.0);
    o.host.contentDir = park.dir();
    const std::string script = kFillTheTeam + sim.Dump(5.5, "none.json") + sim.Dump(6.9, "two.json");
    testsupport::Play(o, script);
    auto shown = [](const json& state, const std::string& path) { return At(state, "sprites/shown").contains(path); };
    json none = sim.Read("none.json"), two = sim.Read("two.json"), end = sim.Read("end.json");
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log");
    EXPECT_EQ(At(none, "team/count"), 0);
    EXPECT_FALSE(shown(none, "GameUI/Team/Full"));
    EXPECT_TRUE(shown(none, "GameUI/Team/Icon"));
    EXPECT_EQ(At(two, "team/count"), 2);
    EXPECT_FALSE(shown(two, "GameUI/Team/Full"));
    EXPECT_EQ(At(end, "team/count"), 3);
    EXPECT_TRUE(At(end, "team/full"));
    EXPECT_TRUE(shown(end, "GameUI/Team/Full")) << "the full badge shows with three of three";
}

// The script's charm skips the chase, not the rules: what the keeper would
// not charm, it refuses, naming why, before any charm is given (a caged one
// stays in its pen, a species without a pen is not tamed, a full team takes
// no one more).
TEST_F(CharmSimTest, ACharmTheKeeperWouldNotGiveIsRefusedWithTheReason) {
    testsupport::HousedSpecies park(sim.Data(), kRaptors);
    const std::string intoPen = sim.Script("tests/game/player/sim/charm_into_pen.jsonl");
    struct Case {
        const char* name;
        std::string script;
        bool housedRaptors;
        const char* reason;
    } cases[] = {
        {"no pen for its species",
         "{\"at\": 4.5, \"do\": \"tap\", \"target\": \"GameUI/StartPress\"}\n"
         "{\"at\": 6, \"do\": \"charm\", \"object\": \"Trike1\", \"amount\": 100}\n",
         false, "charm: refused: Trike1 is a Triceratops, and no enclosure for it has been bought"},
        {"a follower", intoPen + "{\"at\": 45, \"do\": \"charm\", \"object\": \"Stego1\", \"amount\": 100}\n", false,
         "charm: refused: Stego1 is not a wild dinosaur the keeper's view can find (it is on layer 13 \"Tamed\")"},
        {"caged in its pen", intoPen + "{\"at\": 60, \"do\": \"charm\", \"object\": \"Stego1\", \"amount\": 100}\n", false,
         "charm: refused: Stego1 is not a wild dinosaur the keeper's view can find (it is on layer 9 \"Caged\")"},
        {"the team full", kFillTheTeam + "{\"at\": 7.5, \"do\": \"charm\", \"object\": \"Compy2\", \"amount\": 100}\n", true,
         "charm: refused: the keeper's team is full (3 of 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(sim / "data");
        app::SimOptions o = testsupport::FreshStart(sim / "data", 90.0);
        if (c.housedRaptors) o.host.contentDir = park.dir();
        try {
            testsupport::Play(o, c.script);
            ADD_FAILURE() << "the charm was given";
        } catch (const app::SimFailure& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
