#include "game/park/FeederBuildingUpgrades.h"

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/park/FeederBuilding.h"
#include "game/park/FeederBuildingUI.h"
#include "game/park/FeederBuildingUpgradeEvents.h"
#include "game/player/PlayerMoneyManager.h"

namespace game {

FeederBuildingUpgrades::~FeederBuildingUpgrades() { Forget(); }

// Runs from both OnDestroy and the destructor; the second call finds the instance already cleared
// and returns. The same test keeps an old station from clearing the pointer and report section of
// a newer one that has taken over.
void FeederBuildingUpgrades::Forget() {
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("feederUpgrades");
}

void FeederBuildingUpgrades::Awake() {
    saveableEntity = GetComponent<SaveableEntity>();
    instance_ = this;
    engine::StateReport::Set("feederUpgrades", [this] { return Report(); });
    // A panel that is already set is kept. If the search finds none either, UpdateUI and OpenUI
    // return early on the null reference.
    if (!feederBuildingUI) feederBuildingUI = GetComponentInChildren<FeederBuildingUI>(true);
    // The panel stays down: popping it up here would show it before the
    // keeper ever stood on the ring, and the ring does not open a panel that
    // already shows.
    if (feederBuildingUI)
        WakePanel(*feederBuildingUI);
    else
        engine::Log::Error(gameObject().Path() + ": the feeder upgrade station has no FeederBuildingUI among its children",
                           this);
}

void FeederBuildingUpgrades::OnEnable() {
    // GetChild(0) is dereferenced, so a station without children has to skip the shake.
    if (transform().childCount() > 0)
        engine::Tweens::ShakeScale(*transform().GetChild(0), 1.0f, glm::vec3(1.0f), 10, 90.0f);
}

// Indices 0 to 3 have their own cases; FoodCapacity, which is 4, is served by the default branch,
// as in RaiseAt.
TrackShop::Row FeederBuildingUpgrades::RowAt(int track) {
    switch (track) {
        case Hire: return {hireWorkerLevel, hireWorkerUpgrades, hireWorkerButton, hireWorkerRVButton};
        case WorkerSpeed: return {workerSpeedLevel, workerSpeedUpgrades, workerSpeedButton, workerSpeedRVButton};
        case WorkerCapacity:
            return {workerCapacityLevel, workerCapacityUpgrades, workerCapacityButton, workerCapacityRVButton};
        case FoodProduction:
            return {foodProductionLevel, foodProductionUpgrades, foodProductionButton, foodProductionRVButton};
        default: return {foodCapacityLevel, foodCapacityUpgrades, foodCapacityButton, foodCapacityRVButton};
    }
}

// Picks the event first so that one Invoke can be wrapped by the hireAt change. Track 3, for
// example, selects OnFoodProductionUpgrade.
void FeederBuildingUpgrades::RaiseAt(int track, float amount) {
    engine::Event<float>* event = nullptr;
    switch (track) {
        case Hire: event = &FeederUpgradeEvents::OnHireWorkerUpgrade; break;
        case WorkerSpeed: event = &FeederUpgradeEvents::OnWorkerSpeedUpgrade; break;
        case WorkerCapacity: event = &FeederUpgradeEvents::OnWorkerCapacityUpgrade; break;
        case FoodProduction: event = &FeederUpgradeEvents::OnFoodProductionUpgrade; break;
        default: event = &FeederUpgradeEvents::OnFoodCapacityUpgrade; break;
    }
    // A hire is for this station's own building only.
    const FeederBuilding* before = FeederUpgradeEvents::hireAt;
    // Set for every track, though it is meant for hires. With no FeederBuilding among the parents
    // it becomes null, which addresses every building.
    FeederUpgradeEvents::hireAt = GetComponentInParent<FeederBuilding>(true);
    event->Invoke(amount);
    // Putting the earlier value back lets a raise made from inside a handler end without losing
    // the outer raise's building.
    FeederUpgradeEvents::hireAt = before;
}

void FeederBuildingUpgrades::Pay(int cost) {
    // Listeners hear the cost before the wallet is charged, and also when there is no wallet
    // manager.
    OnPurchase.Invoke(cost, this);
    // The wallet lives with the keeper, which cannot know this station.
    if (auto* money = PlayerMoneyManager::Instance())
        money->FeederBuildingPurchase(cost);
    else
        engine::Log::Error("No PlayerMoneyManager to pay the feeder upgrade with", this);
}

TrackShopUI* FeederBuildingUpgrades::Panel() const { return feederBuildingUI.Get(); }

// The key belongs to the current park level and a missing entry reads as 0, so each new level
// starts with hiring only. It is separate from hireWorkerLevel: a worker hired by video raises
// that count but leaves this false.
bool FeederBuildingUpgrades::HiringDone() {
    return engine::Preferences::GetInt(PreferenceKeys::FeederUpgradeOpen(PlayerData::CurrentLevel()), 0) != 0;
}

void FeederBuildingUpgrades::UpdateUI() {
    FeederBuildingUI* ui = feederBuildingUI.Get();
    if (!ui) return;
    // Each track must be paired with its own level; the levels are all plain ints, so a mix-up
    // would compile and show a wrong row.
    ui->UpdateUI(hireWorkerUpgrades, hireWorkerLevel);
    ui->UpdateUI(workerSpeedUpgrades, workerSpeedLevel);
    ui->UpdateUI(workerCapacityUpgrades, workerCapacityLevel);
    ui->UpdateUI(foodProductionUpgrades, foodProductionLevel);
    ui->UpdateUI(foodCapacityUpgrades, foodCapacityLevel);
}

void FeederBuildingUpgrades::HideAllButHiring() {
    for (auto* b : {workerCapacityButton.Get(), workerCapacityRVButton.Get(), workerSpeedButton.Get(),
                    workerSpeedRVButton.Get(), foodProductionButton.Get(), foodProductionRVButton.Get(),
                    foodCapacityButton.Get(), foodCapacityRVButton.Get()})
        if (b) b->gameObject().SetActive(false);
}

void FeederBuildingUpgrades::OpenUI() {
    if (!feederBuildingUI) return;
    TrackShop::OpenUI();
    hiringOnly_ = !HiringDone();
    if (hiringOnly_) {
        HideAllButHiring();
        workerHireTutorialAction.Invoke();
    }
}

// Only a hire paid with cash opens the other rows of this park level.
// Any bought level shows every row again until the panel next opens.
void FeederBuildingUpgrades::LevelBought(int track, bool withCash) {
    hiringOnly_ = false;
    if (track == Hire && withCash && !HiringDone())
        engine::Preferences::SetInt(PreferenceKeys::FeederUpgradeOpen(PlayerData::CurrentLevel()), 1);
}

// Cash coming in or going out changes which button a row shows, not which
// rows the panel offers.
void FeederBuildingUpgrades::RefreshForCash() {
    UpdateUI();
    if (hiringOnly_) HideAllButHiring();
}

// Workers first, so the worker upgrades reach them.
std::span<const int> FeederBuildingUpgrades::ReplayOrder() const {
    // Gives indices 0, 3, 4, 1, 2. The array is static because the returned span only points at it
    // and is read after this method has ended.
    static constexpr int order[] = {Hire, FoodProduction, FoodCapacity, WorkerSpeed, WorkerCapacity};
    return order;
}

void FeederBuildingUpgrades::OnDestroy() {
    // The levels are captured while the station is still registered; Forget then withdraws it.
    CaptureOnce();
    Forget();
}

}  // namespace game
