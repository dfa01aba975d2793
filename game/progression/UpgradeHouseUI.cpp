/*
 * Routes each upgrade track, by its type, to the matching upgrade index and pair of texts, which
 * the base panel's ShowRow fills. Separately it listens to its label's hidden event from Awake
 * until destruction, and there turns a flag left on the house into one sound.
 */
#include "game/progression/UpgradeHouseUI.h"

#include "game/core/SoundManager.h"
#include "game/park/WorldLabel.h"
#include "game/progression/UpgradeHouse.h"

namespace game {

using H = UpgradeHouse;

UpgradeHouseUI::~UpgradeHouseUI() {
    // The callback captures this, so it must leave the label's event before the panel goes. A
    // copied panel starts without a token and takes its own in Awake.
    if (hiddenFrom_ && hiddenToken_) hiddenFrom_->onHidden.Remove(hiddenToken_);
}

void UpgradeHouseUI::Awake() {
    TrackShopUI::Awake();
    hiddenFrom_ = Label();
    if (hiddenFrom_) hiddenToken_ = hiddenFrom_->onHidden.Add([this] { HandleHidden(); });
}

TrackShop* UpgradeHouseUI::Shop() const { return upgradeHouse.Get(); }

void UpgradeHouseUI::UpdateUI(const FollowerUpgrades& track, int level) {
    ShowRow(H::Follower, track, level, teamSizeCash.Get(), teamSizeRVCash.Get());
}
void UpgradeHouseUI::UpdateUI(const SpeedUpgrades& track, int level) {
    ShowRow(H::Speed, track, level, speedCash.Get(), speedRVCash.Get());
}
void UpgradeHouseUI::UpdateUI(const DamageUpgrades& track, int level) {
    ShowRow(H::Damage, track, level, charmCash.Get(), charmRVCash.Get());
}
void UpgradeHouseUI::UpdateUI(const CharmingRadiusUpgrades& track, int level) {
    ShowRow(H::CharmingRadius, track, level, charmingRadiusCash.Get(), charmingRadiusRVCash.Get());
}
void UpgradeHouseUI::UpdateUI(const StackCapacityUpgrades& track, int level) {
    ShowRow(H::StackCapacity, track, level, stackCapacityCash.Get(), stackCapacityRVCash.Get());
}

void UpgradeHouseUI::HandleHidden() {
    UpgradeHouse* h = upgradeHouse.Get();
    if (!h || !h->shouldInstantiateParticle) return;
    // Cleared first, so hiding again without a new flag stays silent.
    h->shouldInstantiateParticle = false;
    SoundManager::PlaySound("player_upgrade");
}

}  // namespace game
