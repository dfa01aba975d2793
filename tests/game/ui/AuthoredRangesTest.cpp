// Authored values the game cannot take are load errors naming the file and
// the JSON path, with every game type registered: numbers that crashed or
// hung the game (a float too big for the int it becomes, a count looped
// over, a product past 32 bits), numbers that were silently wrong (a price of
// nothing, income that takes money, negative rewards and upgrades), and the
// pen's level rules the game checks when a pen wakes.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Layers.h"
#include "support/AllContent.h"
#include "support/TempFolder.h"

namespace game::test {
namespace {

using engine::ContentError;
using engine::ContentLoader;
using engine::ContentProblem;

struct Case {
    const char* type;      // the component
    const char* field;     // its field, as authored
    const char* value;     // JSON
    const char* path;      // where the error is, below /components/0
    const char* message;   // part of it
};

// One upgrade level, as a track of the given amount.
std::string Track(const char* amount) {
    return std::string(R"({"maxLevel": 1, "upgradeInfos": [{"amount": )") + amount + R"(, "cost": 10}]})";
}

class AuthoredRangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Layers::Reset();
        testsupport::RegisterAllContent(registry);
    }
    void TearDown() override { engine::Layers::Reset(); }

    std::vector<ContentProblem> Problems(const std::string& text) {
        testsupport::TempContent content({{"templates/T.json", text}});
        ContentLoader loader(content.root(), registry);
        try {
            loader.LoadTemplate("templates/T.json");
        } catch (const ContentError& e) {
            return e.problems();
        }
        return {};
    }
    engine::ComponentRegistry registry;
};

TEST_F(AuthoredRangesTest, AValueTheGameCannotTakeIsALoadErrorAtItsFileAndPath) {
    const std::string hugeFollowers = Track("1e10"), negative = Track("-1");
    const Case cases[] = {
        // Crashes: a float that becomes an int, a count multiplied or looped over.
        {"PassiveIncomeLevelManager", "baseValue", "1e12", "/baseValue", "expected a number from 0 to 1000000"},
        {"Enclosure", "passiveIncome", "1e30", "/passiveIncome", "from 0 to 10000"},
        {"UpgradeHouse", "followerUpgrades", hugeFollowers.c_str(), "/followerUpgrades/upgradeInfos/0/amount",
         "upgradeInfos/0/amount must be from 0 to 100, got 1e+10"},
        {"UpgradeHouse", "stackCapacityUpgrades", hugeFollowers.c_str(), "/stackCapacityUpgrades/upgradeInfos/0/amount",
         "must be from 0 to 100"},
        {"FeederBuildingUpgrades", "foodCapacityUpgrades", hugeFollowers.c_str(),
         "/foodCapacityUpgrades/upgradeInfos/0/amount", "must be from 0 to 100"},
        {"FeederBuildingUpgrades", "hireWorkerUpgrades", hugeFollowers.c_str(), "/hireWorkerUpgrades/upgradeInfos/0/amount",
         "must be from 0 to 10"},
        {"Enclosure", "levelUpMultiplier", "[2147483647]", "/levelUpMultiplier/0", "from 0 to 1000000"},
        {"Enclosure", "maxXYZ", "[1e5, 1e5, 1e5]", "/maxXYZ/0", "expected a number from 0 to 100, got 100000.0"},
        {"Enclosure", "maxXYZ", "[3e9, 1, 1]", "/maxXYZ/0", "from 0 to 100"},
        {"Enclosure", "maxXYZ", "[100, 100, 100]", "/maxXYZ", "maxXYZ makes 1000000 places for coins; a pile has at most 10000"},
        {"Stack", "stackSize", "[100, 100, 100]", "/stackSize", "stackSize makes 1e+06 slots; a stack has at most 10000"},
        {"RewardChest", "maxWaitTime", "1e30", "/maxWaitTime", "from 0 to 86400"},
        {"RewardChest", "respawnTime", "1e30", "/respawnTime", "from 0 to 31536000"},
        // Silently wrong: a price of nothing blocks its group for good, income
        // that takes money, rewards and upgrades below zero.
        {"TilePurchase", "cost", "0", "/cost", "expected an integer from 1 to 1000000000, got 0"},
        {"EnclosurePurchase", "cost", "-5", "/cost", "from 1 to 1000000000"},
        {"PassiveIncomeLevelManager", "baseValue", "-5000", "/baseValue", "from 0 to 1000000"},
        {"Enclosure", "cashReward", "-20", "/cashReward", "from 0 to 1000000"},
        {"Enclosure", "levelUpMultiplier", "[10, -20]", "/levelUpMultiplier/1", "from 0 to 1000000"},
        {"UpgradeHouse", "damageUpgrades", negative.c_str(), "/damageUpgrades/upgradeInfos/0/amount", "must be from 0 to 10000, got -1"},
        {"UpgradeHouse", "charmingRadiusUpgrades", negative.c_str(), "/charmingRadiusUpgrades/upgradeInfos/0/amount",
         "must be from 0 to 100, got -1"},
        {"Player", "attackDamage", "-4", "/attackDamage", "from 0 to 1000000"},
        {"PlayerFOV", "viewRadius", "-7", "/viewRadius", "from 0 to 1000"},
        {"RewardChest", "rewardAmount", "-250", "/rewardAmount", "from 0 to 1000000"},
        // The pen's level rules, the ones its waking logs.
        {"Enclosure", "dinoLevels", "[]", "/dinoLevels", "dinoLevels needs at least two thresholds"},
        {"Enclosure", "dinoLevels", "[2]", "/dinoLevels", "dinoLevels needs at least two thresholds"},
        {"Enclosure", "dinoLevels", "[2, 5, 5]", "/dinoLevels/2", "dinoLevels/2 must be above the threshold before it (5)"},
        {"Enclosure", "dinoLevels", "[0, 5]", "/dinoLevels/0", "from 1 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value);
        auto problems = Problems(std::string(R"({"children": [{"name": "A"}, {"components": [{"type": ")") + c.type +
                                 "\", \"" + c.field + "\": " + c.value + "}]}]}");
        bool found = false;
        std::string all;
        for (const ContentProblem& p : problems) {
            all += p.Text() + "\n";
            found = found || (p.file == "templates/T.json" && p.jsonPath == std::string("/children/1/components/0") + c.path &&
                              p.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << "got:\n" << all;
    }
}

// The demo park's own pens are within every rule; a pen of the same shape
// loads as they do, and its values at the ends of the ranges load too.
TEST_F(AuthoredRangesTest, ValuesAtTheEndsOfTheRangesLoad) {
    const std::string pen = R"({"children": [{"name": "L0"}, {"name": "L1"}, {"name": "L2"}],
        "components": [{"type": "Enclosure", "dinoLevels": [1, 1000000], "levelUpMultiplier": [1000000, 0],
        "levelUpBonus": [10000000, 0], "upgradeModels": ["L0", "L1", "L2"], "cashReward": 1000000,
        "passiveIncome": 10000, "maxXYZ": [100, 100, 1]}]})";
    auto problems = Problems(pen);
    std::string all;
    for (auto& p : problems) all += p.Text() + "\n";
    EXPECT_TRUE(problems.empty()) << all;
    EXPECT_TRUE(Problems(R"({"components": [{"type": "TilePurchase", "cost": 1},
        {"type": "RewardChest", "maxWaitTime": 86400, "respawnTime": 31536000, "rewardAmount": 0},
        {"type": "PassiveIncomeLevelManager", "baseValue": 1000000},
        {"type": "UpgradeHouse", "followerUpgrades": {"maxLevel": 1, "upgradeInfos": [{"amount": 100, "cost": 0}]}}]})")
                    .empty());
}

}  // namespace
}  // namespace game::test
