#pragma once
// FeederBuildingUI: the feeder upgrade station's world-space panel, one row
// per track (hire worker, worker speed, worker capacity, food production,
// food capacity). The rows work as every track shop panel's (TrackShopUI);
// closing it plays nothing.
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/park/FeederUpgradeTracks.h"
#include "game/park/TrackShopUI.h"

namespace game {

class FeederBuildingUpgrades;

class FeederBuildingUI : public TrackShopUI {
public:
    // Authored.
    engine::Ref<FeederBuildingUpgrades> feederBuildingUpgrades;
    engine::Ref<engine::Text> hireWorkerCash, workerSpeedCash, workerCapacityCash, foodProductionCash,
        foodCapacityCash;
    engine::Ref<engine::Text> hireWorkerRVCash, workerSpeedRVCash, workerCapacityRVCash, foodProductionRVCash,
        foodCapacityRVCash;

    void UpdateUI(const HireWorkerUpgrades& track, int level);
    void UpdateUI(const WorkerSpeedUpgrades& track, int level);
    void UpdateUI(const WorkerCapacityUpgrades& track, int level);
    void UpdateUI(const FoodProductionUpgrades& track, int level);
    void UpdateUI(const FoodCapacityUpgrades& track, int level);

    // Hides the panel (bound to its close control).
    void CloseUI() { Hide(); }

    std::string TypeName() const override { return "FeederBuildingUI"; }

protected:
    TrackShop* Shop() const override;
};

}  // namespace game
