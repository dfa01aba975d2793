// The second and third parks, each played from its first start the way a
// player reaches it (the stored current level names it, as after travelling
// there): the coins on the start plaza pay for the first path and the first
// pen, the keeper rides out to the nearest herd and stands facing one of the
// pen's species until its view cone has tamed it, leads it home onto the
// pen's deck and sees it jump in (its species recorded in the park's
// collection), the visitors come and throw their coins, and the keeper
// collects the pile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;
using testsupport::Named;

// A player who has travelled to `level` before: its number stored as the
// current level, as the world map's play button leaves it, and the cash
// brought along (none unless given).
void StartIn(const testsupport::SimRun& sim, int level, int cash = 0) {
    engine::Preferences::Open(sim / engine::Preferences::FileName);
    engine::Preferences::SetInt("FIRST_TIME_OPENING", 0);
    engine::Preferences::SetInt("CurrentLevel", level);
    if (cash > 0) engine::Preferences::SetInt("Cash", cash);
    engine::Preferences::Close();
}

// The park's capture collection in a dump.
const json& Collection(const json& state, int level) {
    for (const json& c : At(state, "collection/levels"))
        if (At(c, "level") == level) return c;
    throw std::runtime_error("no collection for level " + std::to_string(level));
}

struct FreshPark {
    const char* name;
    int level;
    const char* script;
    int startCoins;        // cash once the plaza's coins are picked up
    const char* walkSpot;  // the first path, then the first pen
    const char* penSpot;
    const char* pen;
    const char* species;
    const char* dino;  // the herd's member the keeper faces
    double health;     // charm that tames it, four a hit
};
void PrintTo(const FreshPark& p, std::ostream* os) { *os << p.name; }

class FurtherParksPlayTest : public ::testing::TestWithParam<FreshPark> {
protected:
    testsupport::SimRun sim{"further-parks"};
};

TEST_P(FurtherParksPlayTest, BuyThePenTameByLookingDeliverAndCollectTheVisitorsCoins) {
    const FreshPark& p = GetParam();
    StartIn(sim, p.level);
    app::SimOptions o = sim.Options(105.0);
    o.trace = sim / "trace.jsonl";
    const std::string script = sim.Script(p.script);
    ASSERT_EQ(script.find("\"charm\""), std::string::npos) << "the keeper's own view tames it, not the script";
    engine::LogCapture log;
    testsupport::Play(o, script, p.script);

    json coins = sim.Read("coins.json");
    EXPECT_EQ(At(coins, "currentLevel"), p.level);
    EXPECT_EQ(At(coins, "cash"), p.startCoins) << "every coin of the start plaza picked up";

    json pen = sim.Read("pen.json");
    int spent = 0;
    for (const char* spot : {p.walkSpot, p.penSpot}) {
        const json* s = Named(At(pen, "purchases"), spot);
        ASSERT_NE(s, nullptr) << spot;
        EXPECT_TRUE(At(*s, "isPurchased")) << spot;
        spent += At(*s, "cost").get<int>();
    }
    EXPECT_EQ(At(pen, "cash"), p.startCoins - spent) << "paid for with the plaza's coins";
    bool housed = false;
    for (const json& e : At(pen, "enclosureData")) housed |= At(e, "type") == p.species && At(e, "isPurchased") == true;
    EXPECT_TRUE(housed) << "the bought pen opens its species to the keeper: " << At(pen, "enclosureData");
    EXPECT_EQ(At(Collection(pen, p.level), "caught"), 0);
    const json& open = At(pen, "ui/open");
    EXPECT_EQ(std::find(open.begin(), open.end(), "LevelUpPanel"), open.end()) << "the pen's greeting closed on OK";

    // Hit after hit while it stood in the cone (one may have gone to a herd
    // mate it passed), the last one taming it.
    json tamed = sim.Read("tamed.json");
    int hits = 0;
    double lastHit = -1, tamedAt = -1;
    for (const json& s : At(tamed, "sounds")) {
        if (At(s, "clip") == "attack" && tamedAt < 0) {
            ++hits;
            lastHit = At(s, "time").get<double>();
        }
        if (At(s, "clip") == "tame" && tamedAt < 0) tamedAt = At(s, "time").get<double>();
    }
    EXPECT_GE(hits, static_cast<int>(std::ceil(p.health / 4.0))) << At(tamed, "sounds");
    EXPECT_EQ(tamedAt, lastHit) << At(tamed, "sounds");
    EXPECT_GT(tamedAt, 31.0) << "tamed out in the wild, after the pen was bought";
    EXPECT_EQ(At(tamed, "team"), json::parse(std::string(R"({"count": 1, "max": 3, "full": false, "followers": [{"name": ")") +
                                             p.dino + R"(", "type": ")" + p.species + R"("}]})"));

    // Home again: it went in through the gate and stays in the pen.
    json paid = sim.Read("paid.json");
    EXPECT_EQ(At(paid, "team/count"), 0);
    ASSERT_EQ(At(paid, "enclosures").size(), 1u) << "only the bought pen stands";
    const json& enclosure = At(paid, "enclosures/0");
    EXPECT_EQ(At(enclosure, "name"), p.pen);
    EXPECT_EQ(At(enclosure, "caughtCount"), 1);
    EXPECT_EQ(At(enclosure, "shown"), 1);
    const json* dino = Named(At(paid, "dinosaurs"), p.dino);
    ASSERT_NE(dino, nullptr);
    EXPECT_EQ(At(*dino, "layer"), 9) << "caged";
    const json& collection = Collection(paid, p.level);
    EXPECT_EQ(At(collection, "caught"), 1);
    EXPECT_EQ(At(collection, "species/0"), json::parse(std::string(R"({"type": ")") + p.species + R"(", "caught": true})"))
        << "the park's first species, recorded on delivery";
    std::set<std::string> dinoStates, visitorStates;
    bool targeted = false;  // the keeper's view picked it
    for (const json& s : testsupport::Trace(o.trace)) {
        if (s.contains("keeper")) targeted |= At(s, "keeper/attack/target") == p.dino;
        if (s.contains("dinosaurs"))
            if (const json* d = Named(At(s, "dinosaurs"), p.dino)) dinoStates.insert(At(*d, "state").get<std::string>());
        if (s.contains("visitors"))
            for (const auto& v : At(s, "visitors/each")) visitorStates.insert(At(v, "state").get<std::string>());
    }
    for (const char* state : {"FollowState", "GoToEnclosureState", "WanderInCage"}) EXPECT_TRUE(dinoStates.count(state)) << state;
    EXPECT_TRUE(targeted) << "the keeper's view cone had it as its target";
    EXPECT_TRUE(visitorStates.count("GoToEnclosure")) << "visitors came to see it";

    // Twelve coins a visitor at the pen's payment of 60 or 90: at least two paid.
    const int pile = At(enclosure, "pile/count").get<int>();
    EXPECT_GE(pile, 24) << "visitors threw coins onto the pile";
    json collected = sim.Read("collected.json");
    EXPECT_EQ(At(collected, "enclosures/0/pile/count"), 0);
    EXPECT_EQ(At(collected, "cash").get<int>(), At(paid, "cash").get<int>() + 5 * pile) << "the whole pile collected";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(
    Parks, FurtherParksPlayTest,
    ::testing::Values(FreshPark{"FernValley", 1, "tests/game/park/sim/fern_valley_first_pen.jsonl", 90, "ValleyWalkSpot",
                                "ParasaurolophusPenSpot", "ParasaurolophusPen", "Parasaurolophus", "Para1", 16},
                      FreshPark{"RedCanyon", 2, "tests/game/park/sim/red_canyon_first_pen.jsonl", 120, "CanyonWalkSpot",
                                "ProtoceratopsPenSpot", "ProtoceratopsPen", "Protoceratops", "Proto1", 10}),
    [](const auto& info) { return std::string(info.param.name); });


// Every spot of a new park, walked onto and paid for in the order the park
// offers them, then one dinosaur of each pen's species tamed (the script's
// charm: the view cone's taming is played above) and led onto its pen's deck:
// nothing is out of the keeper's reach, every pen takes its species in
// through its gate, the guide arrow has nothing left to point at and every
// walkway is open.
struct PenDeck {
    const char* pen;
    float x, z;        // where its entry lies on the deck
    const char* dino;  // one of its species in the park's wild
};
struct BuildOut {
    const char* name;
    int level;
    std::vector<const char*> spots;  // in the order the park offers them
    std::vector<PenDeck> decks;
};
void PrintTo(const BuildOut& b, std::ostream* os) { *os << b.name; }

class FurtherParksBuildOutTest : public ::testing::TestWithParam<BuildOut> {
protected:
    testsupport::SimRun sim{"further-parks-build-out"};
};

TEST_P(FurtherParksBuildOutTest, EverySpotIsBoughtAndEveryPenTakesItsSpeciesFromItsDeck) {
    const BuildOut& b = GetParam();
    StartIn(sim, b.level, 30000);
    // A spot's price drains within seconds; the court's camera flight holds
    // the keeper a while once the first group is bought.
    std::string script = "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n";
    double at = 5.0;
    for (const char* spot : b.spots) {
        script += "{\"at\":" + std::to_string(at) + ",\"do\":\"walk-to\",\"object\":\"" + spot + "\",\"within\":0.3}\n";
        at += 20.0;
    }
    for (const PenDeck& deck : b.decks) {
        // It comes from its habitat to the keeper, who waits a moment at the
        // park's middle so that it keeps up, then leads it to the deck.
        script += "{\"at\":" + std::to_string(at) + ",\"do\":\"walk-to\",\"object\":\"ParkMarker\",\"within\":1}\n" +
                  "{\"at\":" + std::to_string(at) + ",\"do\":\"charm\",\"object\":\"" + deck.dino + "\",\"amount\":1000}\n" +
                  "{\"at\":" + std::to_string(at + 15.0) + ",\"do\":\"walk-to\",\"object\":\"" + deck.pen +
                  "/PenEntry\",\"within\":0.5}\n" + sim.Dump(at + 34.0, std::string(deck.pen) + ".json");
        at += 35.0;
    }
    engine::LogCapture log;
    app::SimOptions o = sim.Options(at);
    o.dump = sim / "end.json";
    testsupport::Play(o, script);

    json end = sim.Read("end.json");
    ASSERT_EQ(At(end, "purchases").size(), b.spots.size());
    for (const json& p : At(end, "purchases")) EXPECT_TRUE(At(p, "isPurchased")) << At(p, "name");
    EXPECT_EQ(At(end, "priority/arrowTarget"), "") << "nothing left to point at";
    for (const json& group : At(end, "priority/groups")) EXPECT_EQ(group, 0);
    for (const json& path : At(end, "paths")) EXPECT_TRUE(At(path, "open")) << At(path, "key");
    ASSERT_EQ(At(end, "enclosures").size(), b.decks.size());
    EXPECT_GT(At(end, "navmesh/bakes").get<int>(), static_cast<int>(b.spots.size())) << "baked again after every reveal";
    for (const PenDeck& deck : b.decks) {
        json there = sim.Read(std::string(deck.pen) + ".json");
        const json& p = At(there, "keeper/position");
        EXPECT_LT(std::hypot(p.at(0).get<double>() - deck.x, p.at(2).get<double>() - deck.z), 1.0)
            << deck.pen << ": the keeper stands at " << p;
        EXPECT_EQ(At(there, "team/count"), 0) << deck.pen << ": handed over";
        const json* pen = Named(At(there, "enclosures"), deck.pen);
        ASSERT_NE(pen, nullptr) << deck.pen;
        EXPECT_EQ(At(*pen, "caughtCount"), 1) << deck.pen;
        const json* dino = Named(At(there, "dinosaurs"), deck.dino);
        ASSERT_NE(dino, nullptr) << deck.dino;
        EXPECT_EQ(At(*dino, "layer"), 9) << deck.dino << " is in its pen";
    }
    for (const auto& text : log.Texts(engine::LogLevel::Warning))
        EXPECT_EQ(text.find("fell out of the level"), std::string::npos) << text;
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(
    Parks, FurtherParksBuildOutTest,
    ::testing::Values(
        BuildOut{"FernValley",
                 1,
                 {"ValleyWalkSpot", "ParasaurolophusPenSpot", "ValleyFeederHouseSpot", "ValleyUpgradeHouseSpot", "MeadowSpot",
                  "FernCourtSpot", "PondSpot", "AnkylosaurusPenSpot", "SouthWalkSpot", "VelociraptorPenSpot",
                  "BrachiosaurusPenSpot", "TreetopSpot"},
                 {{"ParasaurolophusPen", 12, 4, "Para1"},
                  {"AnkylosaurusPen", -7, -3, "Ankylo1"},
                  {"VelociraptorPen", 7, -13, "Raptor1"},
                  {"BrachiosaurusPen", -7, -15, "Brachio1"}}},
        BuildOut{"RedCanyon",
                 2,
                 {"CanyonWalkSpot", "ProtoceratopsPenSpot", "CanyonFeederHouseSpot", "CanyonUpgradeHouseSpot", "CactusGardenSpot",
                  "MesaCourtSpot", "CampfireSpot", "StyracosaurusPenSpot", "WestWalkSpot", "SpinosaurusPenSpot", "RimLookoutSpot"},
                 {{"ProtoceratopsPen", 2, 6, "Proto1"}, {"StyracosaurusPen", -10, 6, "Styraco1"}, {"SpinosaurusPen", -14, -8, "Spino1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
