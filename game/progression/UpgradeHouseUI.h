#pragma once
// UpgradeHouseUI: the upgrade house's world-space panel, one row per track.
// A row shows its cash button with the price ("Free" for 0, "MAX" at the
// top), or, when the keeper's cash is short, only its video button labelled
// with the price the video replaces. The row reflects the cash at the refresh.
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progression/UpgradeTracks.h"

namespace game {

class UpgradeHouse;
class WorldLabel;

class UpgradeHouseUI : public engine::Component {
public:
    static constexpr const char* FreeText = "Free";
    static constexpr const char* MaxText = "MAX";

    // Authored.
    engine::Ref<UpgradeHouse> upgradeHouse;
    engine::Ref<engine::Text> teamSizeCash, speedCash, charmCash, charmingRadiusCash, stackCapacityCash;
    engine::Ref<engine::Text> teamSizeRVCash, speedRVCash, charmRVCash, charmingRadiusRVCash, stackCapacityRVCash;

    void UpdateUI(const FollowerUpgrades& track, int level);
    void UpdateUI(const SpeedUpgrades& track, int level);
    void UpdateUI(const DamageUpgrades& track, int level);
    void UpdateUI(const CharmingRadiusUpgrades& track, int level);
    void UpdateUI(const StackCapacityUpgrades& track, int level);
    void OpenUI(float delay);
    void CantBuyAnimation(engine::Button& button);
    // Closes the panel (bound to its close button): the label pops down.
    void Close();
    bool Showing() const;

    UpgradeHouseUI() = default;
    UpgradeHouseUI(const UpgradeHouseUI& o)
        : engine::Component(o), upgradeHouse(o.upgradeHouse), teamSizeCash(o.teamSizeCash), speedCash(o.speedCash),
          charmCash(o.charmCash), charmingRadiusCash(o.charmingRadiusCash), stackCapacityCash(o.stackCapacityCash),
          teamSizeRVCash(o.teamSizeRVCash), speedRVCash(o.speedRVCash), charmRVCash(o.charmRVCash),
          charmingRadiusRVCash(o.charmingRadiusRVCash), stackCapacityRVCash(o.stackCapacityRVCash) {}
    ~UpgradeHouseUI() override;

    void Awake() override;
    std::string TypeName() const override { return "UpgradeHouseUI"; }

private:
    void Row(const UpgradeTrack& track, int level, engine::Button* cash, engine::Button* rv, engine::Text* cashLabel,
             engine::Text* rvLabel);
    engine::Routine Open(float delay);
    void HandleHidden();

    engine::Ref<WorldLabel> label_;
    engine::EventToken hiddenToken_ = 0;
};

}  // namespace game
