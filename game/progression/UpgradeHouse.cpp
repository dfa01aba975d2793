/*
 * Fills in what the general TrackShop leaves to each shop: which level, table and buttons belong
 * to a track, whom to tell about a raise, and how to pay. The five tracks are picked by index
 * through the switches here, which must agree with the Track enum and with TrackCount. The house
 * that woke last is the one reached through instance() and the state dump, until it is destroyed.
 */
#include "game/progression/UpgradeHouse.h"

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/GameAnalytics.h"
#include "game/player/Player.h"
#include "game/player/PlayerMoneyManager.h"
#include "game/player/UpgradeEvents.h"
#include "game/progression/UpgradeHouseUI.h"

namespace game {

namespace {
UpgradeHouse* g_instance = nullptr;
}  // namespace

UpgradeHouse* UpgradeHouse::instance() { return g_instance; }

engine::Event<int, UpgradeHouse*>& UpgradeHouse::OnPurchase() {
    static engine::Event<int, UpgradeHouse*> event;
    return event;
}

UpgradeHouse::~UpgradeHouse() { Forget(); }

// The published report holds a bare pointer to the house, so it must be withdrawn before the house
// dies. The test lets an older house go without removing the entry of a newer one that has taken
// its place.
void UpgradeHouse::Forget() {
    if (g_instance != this) return;
    g_instance = nullptr;
    engine::StateReport::Remove("upgradeHouse");
}

void UpgradeHouse::Awake() {
    saveableEntity = GetComponent<SaveableEntity>();
    g_instance = this;
    engine::StateReport::Set("upgradeHouse", [this] { return Report(); });
    if (!houseUI) houseUI = GetComponentInChildren<UpgradeHouseUI>(true);
    // Without a panel the house still stands as the instance; UpdateUI then does nothing and
    // IsPanelOpen answers false.
    if (!houseUI) {
        engine::Log::Error(gameObject().Path() + ": the upgrade house has no UpgradeHouseUI among its children", this);
        return;
    }
    if (!houseUI->upgradeHouse) houseUI->upgradeHouse = this;
    WakePanel(*houseUI);
}

// The shake greets the house when it appears (its tile bought, the level
// shown again), not its creation inside a level still being set up: the
// shake draws on the shared random source, and the level's own set-up (the
// wild dinosaurs' first moves) must not depend on whether a house was placed.
void UpgradeHouse::OnEnable() {
    if (!firstFrameDone_) return;
    if (transform().childCount() > 0)
        engine::Tweens::ShakeScale(*transform().GetChild(0), 1.0f, glm::vec3(1.0f), 10, 90.0f);
}

TrackShop::Row UpgradeHouse::RowAt(int track) {
    switch (track) {
        case Follower: return {followerLevel, followerUpgrades, followerButton, followerRVButton};
        case Speed: return {speedLevel, speedUpgrades, speedButton, speedRVButton};
        case Damage: return {damageLevel, damageUpgrades, damageButton, damageRVButton};
        case CharmingRadius:
            return {charmingRadiusLevel, charmingRadiusUpgrades, charmingRadiusButton, charmingRadiusRVButton};
        // Stack capacity is the default here and in RaiseAt, so an index without a case of its own
        // is treated as that track. A sixth track needs a case in both.
        default: return {stackCapacityLevel, stackCapacityUpgrades, stackCapacityButton, stackCapacityRVButton};
    }
}

void UpgradeHouse::RaiseAt(int track, float amount) {
    switch (track) {
        case Follower: UpgradeEvents::OnFollowerUpgrade.Invoke(amount); break;
        case Speed: UpgradeEvents::OnSpeedUpgrade.Invoke(amount); break;
        case Damage: UpgradeEvents::OnDamageUpgrade.Invoke(amount); break;
        case CharmingRadius: UpgradeEvents::OnCharmingRadiusUpgrade.Invoke(amount); break;
        default: UpgradeEvents::OnStackCapacityUpgrade.Invoke(amount); break;
    }
}

void UpgradeHouse::Pay(int cost) {
    // Listeners hear of the purchase before the wallet is charged, and also when there is no
    // wallet to charge.
    OnPurchase().Invoke(cost, this);
    // The wallet lives with the keeper, which cannot know the house.
    if (auto* money = PlayerMoneyManager::Instance())
        money->UpgradeHousePurchase(cost);
    else
        engine::Log::Error("No PlayerMoneyManager to pay the upgrade with", this);
}

TrackShopUI* UpgradeHouse::Panel() const { return houseUI.Get(); }

const char* UpgradeHouse::RewardPlacement() const { return GameAnalytics::UpgradeHouseUpgradeRV; }

bool UpgradeHouse::IsPanelOpen() const { return houseUI && houseUI->gameObject().activeInHierarchy() && houseUI->Showing(); }

void UpgradeHouse::UpdateUI() {
    UpgradeHouseUI* ui = houseUI.Get();
    if (!ui) return;
    ui->UpdateUI(followerUpgrades, followerLevel);
    ui->UpdateUI(speedUpgrades, speedLevel);
    ui->UpdateUI(damageUpgrades, damageLevel);
    ui->UpdateUI(charmingRadiusUpgrades, charmingRadiusLevel);
    ui->UpdateUI(stackCapacityUpgrades, stackCapacityLevel);
}

// An empty answer means no objection. Only stack capacity is tested, and a missing world, keeper
// or stack does not block the sale.
std::string UpgradeHouse::WhyNotSold(int track) const {
    if (track != StackCapacity) return {};
    auto* keeper = engine::World::Current() ? engine::World::Current()->FindObjectOfType<Player>() : nullptr;
    if (!keeper || !keeper->playerStack) return {};
    // Levels count from 0, so the current level is also the index of the next entry to buy: at
    // level 2 this reads the third. The index is not checked, so the caller must not ask once the
    // table is used up. With an amount of 5, a stack whose limit is 4 refuses and one with 5
    // accepts.
    const int more = static_cast<int>(TrackAt(track).upgradeInfos[static_cast<size_t>(LevelAt(track))].amount);
    if (keeper->playerStack->MaxUpgradeCount() >= more) return {};
    return "the keeper's stack cannot hold another capacity level; not sold";
}

void UpgradeHouse::Start() {
    TrackShop::Start();
    // Set last, so an enable before or during the first Start does not shake the house, while
    // later ones do.
    firstFrameDone_ = true;
}

// The levels are captured while the house is still registered. The destructor's own Forget then
// finds another instance or none and does nothing.
void UpgradeHouse::OnDestroy() {
    CaptureOnce();
    Forget();
}

}  // namespace game
