#pragma once
// FeederBuildingUI: the feeder upgrade station's world-space panel, one row
// per track, each with a cash and a rewarded button of which exactly one
// shows: cash when the level can be afforded (its price, or "Free"), the
// video when it cannot (labelled with the price), cash saying "MAX" at the
// top. The panel only presents; the station sells.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/park/FeederUpgradeTracks.h"
#include "game/park/WorldLabel.h"

namespace game {

class FeederBuildingUpgrades;
class WorldLabel;

class FeederBuildingUI : public engine::Component {
public:
    static constexpr const char* FreeText = "Free";
    static constexpr const char* MaxText = "MAX";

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

    // Opens the panel `delay` seconds from now with the label's pop.
    void OpenUI(float delay);
    void CantBuyAnimation(engine::Button& button);
    // Hides the panel (bound to its close control).
    void CloseUI();

    void Awake() override;
    std::string TypeName() const override { return "FeederBuildingUI"; }

private:
    void UpdateRow(const UpgradeTrack& track, int level, engine::Button* cash, engine::Button* rv,
                   engine::Text* cashLabel, engine::Text* rvLabel);
    engine::Routine OpenAfter(float delay);

    engine::Ref<WorldLabel> label_;
};

}  // namespace game
