// The first park walked end to end over its baked mesh: every spot in the
// order the park offers them (the fountain bought before the upgrade house's
// spot, reached from the far side of it), then every ring, mat and pen entry
// and the boulder in the wild. Nothing that is drawn in the way stops the
// keeper short, and nothing left in the way stops it where there is no
// drawn obstacle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/SimRun.h"

using nlohmann::json;

namespace {

struct Stop {
    const char* object;
    double within;
    bool bought;  // a spot: it must be bought after the walk
};

// A spot is bought once the keeper stands on it (checked at the end), so the
// next walk may start before a stuck one would fail; any other stop is spaced
// further apart than a walk-to may take, so one that does not arrive fails
// the run with its distance.
constexpr double kEachSpot = 25.0;
constexpr double kEachStop = 61.0;

TEST(ParkWalkSimTest, TheKeeperReachesEverySpotRingAndPenEntry) {
    testsupport::SimRun sim("park-walk");
    const std::vector<Stop> stops = {
        {"EntranceWalkSpot", 0.3, true},   {"WestGardenSpot", 0.3, true},      {"StegosaurusPenSpot", 0.3, true},
        {"FeederHouseSpot", 0.3, true},    {"KioskSpot", 0.3, true},           {"PlazaSpot", 0.3, true},
        {"FountainSpot", 0.3, true},       {"EastLawnSpot", 0.3, true},        {"TriceratopsPenSpot", 0.3, true},
        {"UpgradeHouseSpot", 0.3, true},   {"NorthWalkSpot", 0.3, true},       {"TRexPenSpot", 0.3, true},
        {"LookoutSpot", 0.3, true},        {"UpgradeHouse/House/Ring", 0.3, false},
        {"FeederHouse/Station/Ring", 0.3, false}, {"FeederHouse/Mat", 0.3, false},
        {"StegosaurusPen/PenEntry", 0.3, false},  {"TriceratopsPen/PenEntry", 0.3, false},
        {"TRexPen/PenEntry", 0.3, false},
        // The boulder's north-west corner, on the way out of the park.
        {"Rock3", 1.8, false},
        {"StartPos", 0.3, false},
    };
    std::string script =
        "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
        "{\"at\":5,\"do\":\"pref\",\"key\":\"Cash\",\"int\":100000}\n";
    double at = 5.0;
    for (size_t i = 0; i < stops.size(); ++i) {
        script += "{\"at\":" + std::to_string(at) + ",\"do\":\"walk-to\",\"object\":\"" + stops[i].object +
                  "\",\"within\":" + std::to_string(stops[i].within) + "}\n";
        at += stops[i].bought ? kEachSpot : kEachStop;
    }
    engine::LogCapture log;
    json end = sim.PlayToDump(sim.Options(at), script);

    for (const json& p : end.at("purchases")) {
        const std::string name = p.at("name").get<std::string>();
        if (name == "ClosedGateSpot") continue;  // a gate that is never sold
        EXPECT_TRUE(p.at("isPurchased").get<bool>()) << name << " was reached and paid";
    }
    const auto errors = log.Texts(engine::LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
