#pragma once
// UpgradeHouseUI: the upgrade house's world-space panel, one row per track
// (team size, speed, charm, charming radius, carried stack). The rows work
// as every track shop panel's (TrackShopUI). When the panel has finished
// hiding after the house sold a level, it plays "player_upgrade" once.
#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/park/TrackShopUI.h"
#include "game/progression/UpgradeTracks.h"

namespace game {

class UpgradeHouse;
class WorldLabel;

class UpgradeHouseUI : public TrackShopUI {
public:
    // Authored.
    engine::Ref<UpgradeHouse> upgradeHouse;
    engine::Ref<engine::Text> teamSizeCash, speedCash, charmCash, charmingRadiusCash, stackCapacityCash;
    engine::Ref<engine::Text> teamSizeRVCash, speedRVCash, charmRVCash, charmingRadiusRVCash, stackCapacityRVCash;

    void UpdateUI(const FollowerUpgrades& track, int level);
    void UpdateUI(const SpeedUpgrades& track, int level);
    void UpdateUI(const DamageUpgrades& track, int level);
    void UpdateUI(const CharmingRadiusUpgrades& track, int level);
    void UpdateUI(const StackCapacityUpgrades& track, int level);
    // Closes the panel (bound to its close button): the label pops down.
    void Close() { Hide(); }

    UpgradeHouseUI() = default;
    UpgradeHouseUI(const UpgradeHouseUI& o)
        : TrackShopUI(o), upgradeHouse(o.upgradeHouse), teamSizeCash(o.teamSizeCash), speedCash(o.speedCash),
          charmCash(o.charmCash), charmingRadiusCash(o.charmingRadiusCash), stackCapacityCash(o.stackCapacityCash),
          teamSizeRVCash(o.teamSizeRVCash), speedRVCash(o.speedRVCash), charmRVCash(o.charmRVCash),
          charmingRadiusRVCash(o.charmingRadiusRVCash), stackCapacityRVCash(o.stackCapacityRVCash) {}
    ~UpgradeHouseUI() override;

    void Awake() override;
    std::string TypeName() const override { return "UpgradeHouseUI"; }

protected:
    TrackShop* Shop() const override;

private:
    void HandleHidden();

    engine::Ref<WorldLabel> hiddenFrom_;
    engine::EventToken hiddenToken_ = 0;
};

}  // namespace game
