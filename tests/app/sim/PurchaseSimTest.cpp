// Buying the first three spots of the demo park from a fresh start, the way a
// player does: pick up the coins beside the start, walk onto the spot the
// arrow shows and stand still. Cash, labels, sounds and the saved records are
// checked after each purchase, and a restart finds everything bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/RecordCodec.h"
#include "engine/serial/StringMap.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;
using nlohmann::json;
using engine::nrbf::StringMap;

namespace {

using testsupport::At;

// Plays a scripted walk through a headless game run and compares the JSON dumps it leaves, then
// decodes the save file and plays a second run on the same folder. The fixture's one SimRun ties
// these stages together: the scripted run must come first, because the dumps, save.txt and the
// restart all build on what it wrote. The helpers pick a spot or a sound count out of a dump,
// while the save checks go from spot name to save identifier to decoded record.
struct SpotRecord {
    static constexpr std::string_view kNrbfType = "TilePurchase+SaveData";
    bool isPurchased = false;
    int32_t currentCost = 0;
    template <class F> void Fields(F& f) {
        f("isPurchased", isPurchased);
        f("currentCost", currentCost);
    }
};
// Inherits the two fields and their Fields list; only the type name differs, and it hides the
// base's constant when PenRecord is the template argument.
struct PenRecord : SpotRecord {
    static constexpr std::string_view kNrbfType = "EnclosurePurchase+SaveData";
};

class PurchaseSimTest : public ::testing::Test {
protected:
    json RunFor(double seconds, const std::string& script) { return sim.PlayToDump(sim.Options(seconds), script); }
    // The save identifiers the park authors for its spots, by spot name.
    static std::map<std::string, std::string> SpotIds() {
        std::ifstream in(fs::path(SAURPARK_SOURCE_DIR) / "content/templates/park/Park.json");
        std::string text, line;
        while (std::getline(in, line))
            if (line.find_first_not_of(' ') == std::string::npos || line.compare(line.find_first_not_of(' '), 2, "//") != 0)
                text += line + "\n";
        std::map<std::string, std::string> ids;
        std::function<void(const json&)> walk = [&](const json& o) {
            if (o.contains("overrides"))
                for (const json& ov : At(o, "overrides"))
                    if (ov.value("component", "") == "SaveableEntity") ids[At(o, "name")] = At(ov, "values/_id/Value");
            if (o.contains("children"))
                for (const json& c : At(o, "children")) walk(c);
        };
        walk(json::parse(text));
        return ids;
    }
    static const json& Spot(const json& dump, const std::string& name) {
        for (const json& s : At(dump, "purchases"))
            if (At(s, "name") == name) return s;
        static const json none;
        ADD_FAILURE() << "no spot " << name << " in " << At(dump, "purchases");
        return none;
    }
    static int Count(const json& dump, const std::string& clip) {
        return static_cast<int>(std::count_if(At(dump, "sounds").begin(), At(dump, "sounds").end(),
                                              [&](const json& s) { return At(s, "clip") == clip; }));
    }
    static int MoneySounds(const json& dump) {
        return Count(dump, "money_1") + Count(dump, "money_2") + Count(dump, "money_3");
    }
    testsupport::SimRun sim{"purchase-sim"};
};

TEST_F(PurchaseSimTest, TheFirstThreeSpotsAreBoughtByWalkingAndStanding) {
    json end = RunFor(30.0, sim.Script("tests/game/park/sim/buy_first_three.jsonl"));
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log");

    json coins = sim.Read("coins.json");
    EXPECT_EQ(At(coins, "cash"), 100) << "twenty coins of 5";
    EXPECT_EQ(At(coins, "coins"), (json{{"world", 0}, {"flying", 0}}));
    EXPECT_EQ(At(coins, "priority/arrowTarget"), "EntranceWalkSpot");
    EXPECT_EQ(At(Spot(coins, "EntranceWalkSpot"), "label"), "10");
    EXPECT_FALSE(At(Spot(coins, "WestGardenSpot"), "onOffer").get<bool>());
    EXPECT_TRUE(At(Spot(coins, "KioskSpot"), "onOffer").get<bool>()) << "the skip-priority kiosk is on offer from the start";
    const int pickUps = MoneySounds(coins);

    struct Step {
        const char* dump;
        const char* spot;
        int cash;
        int steps;  // payment steps at this spot
        const char* sound;
        const char* arrow;  // where the arrow points afterwards
    } steps[] = {
        {"first.json", "EntranceWalkSpot", 90, 9, "tile_purchase", "StegosaurusPenSpot"},
        {"second.json", "WestGardenSpot", 65, 15, "tile_purchase", "StegosaurusPenSpot"},
        {"third.json", "StegosaurusPenSpot", 25, 18, "buy_enclosure", "EastLawnSpot"},
    };
    int paidSteps = 0;
    int tileSounds = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dump);
        json d = sim.Read(s.dump);
        EXPECT_EQ(At(d, "cash"), s.cash);
        const json& spot = Spot(d, s.spot);
        EXPECT_TRUE(At(spot, "isPurchased").get<bool>());
        EXPECT_EQ(At(spot, "currentCost"), 0);
        EXPECT_EQ(At(spot, "label"), "0") << "the last coin showed what is left";
        EXPECT_FALSE(At(spot, "onOffer").get<bool>());
        EXPECT_EQ(At(d, "money/totalSpendCount"), s.steps);
        paidSteps += s.steps;
        EXPECT_EQ(MoneySounds(d), pickUps + paidSteps) << "one money sound per payment step";
        if (std::string(s.sound) == "tile_purchase") ++tileSounds;
        EXPECT_EQ(Count(d, "tile_purchase"), tileSounds);
        EXPECT_EQ(At(d, "priority/arrowTarget"), s.arrow);
        EXPECT_EQ(At(d, "coins/flying"), 0);
    }
    json third = sim.Read("third.json");
    EXPECT_EQ(Count(third, "buy_enclosure"), 1);
    EXPECT_TRUE(At(Spot(third, "PlazaSpot"), "onOffer").get<bool>()) << "group 2 comes on offer";
    EXPECT_TRUE(At(third, "enclosureData/0/isPurchased").get<bool>()) << At(third, "enclosureData");
    json paths = At(third, "paths");
    EXPECT_EQ(paths[0], (json{{"key", "1_EntranceWalkSpot (TilePurchase)_"}, {"open", true}}));
    EXPECT_EQ(paths[2], (json{{"key", "1__StegosaurusPenSpot (EnclosurePurchase)"}, {"open", true}}));
    EXPECT_EQ(At(paths, "3/open"), false);

    // The quit saved the records.
    std::ifstream file(sim / "save.txt", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    StringMap save = StringMap::FromValue(engine::nrbf::NrbfReader::Read(bytes));
    auto ids = SpotIds();
    auto tile = [&](const std::string& name) {
        return engine::nrbf::FromRecord<SpotRecord>(StringMap::FromValue(save.At(ids.at(name))).At("TilePurchase"));
    };
    EXPECT_TRUE(tile("EntranceWalkSpot").isPurchased);
    EXPECT_TRUE(tile("WestGardenSpot").isPurchased);
    EXPECT_FALSE(tile("PlazaSpot").isPurchased);
    EXPECT_EQ(tile("PlazaSpot").currentCost, 150);
    PenRecord pen = engine::nrbf::FromRecord<PenRecord>(
        StringMap::FromValue(save.At(ids.at("StegosaurusPenSpot"))).At("EnclosurePurchase"));
    EXPECT_TRUE(pen.isPurchased);
    EXPECT_EQ(pen.currentCost, 0);

    // A restart: the bought spots stay bought, the next group is on offer.
    json again = RunFor(6.0, "");
    EXPECT_TRUE(At(again, "log").empty()) << At(again, "log");
    EXPECT_EQ(At(again, "cash"), 25);
    EXPECT_EQ(At(again, "coins"), (json{{"world", 0}, {"flying", 0}})) << "picked-up starting coins stay picked up";
    EXPECT_TRUE(At(Spot(again, "StegosaurusPenSpot"), "isPurchased").get<bool>());
    EXPECT_TRUE(At(Spot(again, "PlazaSpot"), "onOffer").get<bool>());
    EXPECT_EQ(At(again, "priority/groups"), (json{0, 0, 3, 2, 2}));
    EXPECT_EQ(Count(again, "tile_purchase"), 0) << "a restored spot makes no noise";
}

}  // namespace
