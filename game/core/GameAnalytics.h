#pragma once
// The analytics events the game sends, with their texts in one place.
#include <string>
#include <string_view>

namespace game {

class GameAnalytics {
public:
    static constexpr const char* SdkName = "pintaleAD";
    static constexpr const char* PassiveIncomePopUpAD = "passiveIncomePopUpAD";
    static constexpr const char* RewardedChestAD = "rewardedChestAD";
    static constexpr const char* WorldMapAD = "worldMapAD";
    static constexpr const char* UpgradeHouseUpgradeRV = "upgradeHouseUpgradeRV";
    static constexpr const char* FoodBuildingUpgradeRV = "foodBuildingUpgradeRV";

    // Progression start of a bought tile or enclosure: "{level}_{revealed object}_Purchase".
    static void PurchaseStarted(int level, std::string_view revealedObjectName);
    static std::string PurchaseProgression(int level, std::string_view revealedObjectName);
    // A rewarded video watched to the end, at one of the placements above.
    static void RewardReceived(const std::string& placement);
};

}  // namespace game
