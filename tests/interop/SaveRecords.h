#pragma once
// The game's saved records as the interop program declares them, one struct each.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/serial/RecordCodec.h"

namespace interop {

using FloatMap = std::map<std::string, float>;

#define SAURPARK_TEST_RECORD(Owner, Body, FieldList)                                  \
    struct Owner##Save {                                                              \
        static constexpr std::string_view kNrbfType = #Owner "+SaveData";             \
        Body template <class F>                                                       \
        void Fields(F& f) { FieldList }                                               \
        bool operator==(const Owner##Save&) const = default;                          \
    };

SAURPARK_TEST_RECORD(TilePurchase, bool isPurchased = false; int32_t currentCost = 0;,
                     f("isPurchased", isPurchased); f("currentCost", currentCost);)
SAURPARK_TEST_RECORD(EnclosurePurchase, bool isPurchased = false; int32_t currentCost = 0;,
                     f("isPurchased", isPurchased); f("currentCost", currentCost);)
SAURPARK_TEST_RECORD(Enclosure, int32_t coinAmount = 0; int32_t catchedDinosaurCount = 0; int32_t level = 0;,
                     f("coinAmount", coinAmount); f("catchedDinosaurCount", catchedDinosaurCount); f("level", level);)
SAURPARK_TEST_RECORD(EnclosureFeed, int32_t savedFoodCount = 0;, f("savedFoodCount", savedFoodCount);)
SAURPARK_TEST_RECORD(VisitorManager, int32_t savedVisitorCount = 0;, f("savedVisitorCount", savedVisitorCount);)
SAURPARK_TEST_RECORD(FeederBuildingUpgrades,
                     int32_t hireWorkerLevel = 0; int32_t workerSpeedLevel = 0; int32_t workerCapacityLevel = 0;
                     int32_t foodProductionLevel = 0; int32_t foodCapacityLevel = 0;,
                     f("hireWorkerLevel", hireWorkerLevel); f("workerSpeedLevel", workerSpeedLevel);
                     f("workerCapacityLevel", workerCapacityLevel); f("foodProductionLevel", foodProductionLevel);
                     f("foodCapacityLevel", foodCapacityLevel);)
SAURPARK_TEST_RECORD(UpgradeHouse,
                     int32_t followerLevel = 0; int32_t speedLevel = 0; int32_t damageLevel = 0;
                     int32_t charmingRadiusLevel = 0; int32_t stackCapacityLevel = 0;,
                     f("followerLevel", followerLevel); f("speedLevel", speedLevel); f("damageLevel", damageLevel);
                     f("charmingRadiusLevel", charmingRadiusLevel); f("stackCapacityLevel", stackCapacityLevel);)
SAURPARK_TEST_RECORD(PassiveIncomeData, FloatMap data;, f("data", data);)
SAURPARK_TEST_RECORD(PassiveIncomeTimerManager, std::vector<std::string> timers;, f("timers", timers);)
SAURPARK_TEST_RECORD(RewardChest,
                     bool isRewarded = false; std::string timerOpeningTime; bool respawning = false;
                     bool isStarted = false; bool isFinished = false;,
                     f("isRewarded", isRewarded); f("timerOpeningTime", timerOpeningTime); f("respawning", respawning);
                     f("isStarted", isStarted); f("isFinished", isFinished);)
SAURPARK_TEST_RECORD(SpecialDinoLair,
                     std::string openingTime; bool isCatched = false; bool isDiscovered = false; bool startTimer = false;,
                     f("openingTime", openingTime); f("isCatched", isCatched); f("isDiscovered", isDiscovered);
                     f("startTimer", startTimer);)
SAURPARK_TEST_RECORD(WorldLevelBuilding, bool isPurchased = false;, f("isPurchased", isPurchased);)
SAURPARK_TEST_RECORD(TutorialMoney, bool isCollected = false;, f("isCollected", isCollected);)
#undef SAURPARK_TEST_RECORD

#define SAURPARK_TEST_DATA_OBJECT(Name, TypeField)                           \
    struct Name {                                                            \
        static constexpr std::string_view kNrbfType = #Name;                 \
        static constexpr bool kNrbfValueType = false;                        \
        TypeField type{};                                                    \
        bool flag = false;                                                   \
        template <class F>                                                   \
        void Fields(F& f) {                                                  \
            f("type", type);                                                 \
            f(kFlagName, flag);                                              \
        }                                                                    \
        bool operator==(const Name&) const = default;

SAURPARK_TEST_DATA_OBJECT(EnclosurePurchaseData, int32_t)
    static constexpr std::string_view kFlagName = "isPurchased";
};
SAURPARK_TEST_DATA_OBJECT(DinosaurCaptureData, int32_t)
    static constexpr std::string_view kFlagName = "isCatched";
};
SAURPARK_TEST_DATA_OBJECT(SpecialDinosaurCaptureData, int32_t)
    static constexpr std::string_view kFlagName = "isCatched";
};
enum class DinosaurType : int32_t { Brachiosaurus = 0, Stegosaurus = 4, Kentrosaurus = 16 };
SAURPARK_TEST_DATA_OBJECT(EnumCaptureData, DinosaurType)
    static constexpr std::string_view kFlagName = "isCatched";
};
#undef SAURPARK_TEST_DATA_OBJECT

}  // namespace interop
