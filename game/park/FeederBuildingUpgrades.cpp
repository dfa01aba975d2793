#include "game/park/FeederBuildingUpgrades.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/RecordCodec.h"
#include "engine/tween/Tween.h"
#include "game/core/GameAnalytics.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/PreviewRequests.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/park/FeederBuilding.h"
#include "game/park/FeederBuildingUI.h"
#include "game/park/FeederBuildingUpgradeEvents.h"
#include "game/park/WorldLabel.h"
#include "game/player/PlayerMoneyManager.h"

namespace game {

FeederBuildingUpgrades::~FeederBuildingUpgrades() { Forget(); }

void FeederBuildingUpgrades::Forget() {
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("feederUpgrades");
}

void FeederBuildingUpgrades::Awake() {
    saveableEntity = GetComponent<SaveableEntity>();
    instance_ = this;
    engine::StateReport::Set("feederUpgrades", [this] { return Report(); });
    if (!feederBuildingUI) feederBuildingUI = GetComponentInChildren<FeederBuildingUI>(true);
    if (feederBuildingUI) {
        // Off and on again, so the panel's parts wake before it is first
        // shown. The panel stays down: popping it up here would show it
        // before the keeper ever stood on the ring, and the ring does not
        // open a panel that already shows.
        engine::Transform* parent = feederBuildingUI->transform().parent();
        engine::GameObject& holder = parent ? parent->gameObject() : feederBuildingUI->gameObject();
        const bool was = holder.activeSelf();
        holder.SetActive(false);
        holder.SetActive(was);
    } else {
        engine::Log::Error(gameObject().Path() + ": the feeder upgrade station has no FeederBuildingUI among its children",
                           this);
    }
}

void FeederBuildingUpgrades::OnEnable() {
    if (transform().childCount() > 0)
        engine::Tweens::ShakeScale(*transform().GetChild(0), 1.0f, glm::vec3(1.0f), 10, 90.0f);
}

int& FeederBuildingUpgrades::LevelRef(Track t) {
    switch (t) {
        case Hire: return hireWorkerLevel;
        case WorkerSpeed: return workerSpeedLevel;
        case WorkerCapacity: return workerCapacityLevel;
        case FoodProduction: return foodProductionLevel;
        case FoodCapacity: break;
    }
    return foodCapacityLevel;
}

int FeederBuildingUpgrades::Level(Track t) const { return const_cast<FeederBuildingUpgrades*>(this)->LevelRef(t); }

const UpgradeTrack& FeederBuildingUpgrades::TrackOf(Track t) const {
    switch (t) {
        case Hire: return hireWorkerUpgrades;
        case WorkerSpeed: return workerSpeedUpgrades;
        case WorkerCapacity: return workerCapacityUpgrades;
        case FoodProduction: return foodProductionUpgrades;
        case FoodCapacity: break;
    }
    return foodCapacityUpgrades;
}

engine::Button* FeederBuildingUpgrades::CashButton(Track t) const {
    switch (t) {
        case Hire: return hireWorkerButton.Get();
        case WorkerSpeed: return workerSpeedButton.Get();
        case WorkerCapacity: return workerCapacityButton.Get();
        case FoodProduction: return foodProductionButton.Get();
        case FoodCapacity: break;
    }
    return foodCapacityButton.Get();
}

void FeederBuildingUpgrades::Raise(Track t, float amount) {
    engine::Event<float>* event = nullptr;
    switch (t) {
        case Hire: event = &FeederUpgradeEvents::OnHireWorkerUpgrade; break;
        case WorkerSpeed: event = &FeederUpgradeEvents::OnWorkerSpeedUpgrade; break;
        case WorkerCapacity: event = &FeederUpgradeEvents::OnWorkerCapacityUpgrade; break;
        case FoodProduction: event = &FeederUpgradeEvents::OnFoodProductionUpgrade; break;
        case FoodCapacity: event = &FeederUpgradeEvents::OnFoodCapacityUpgrade; break;
    }
    // A hire is for this station's own building only.
    const FeederBuilding* before = FeederUpgradeEvents::hireAt;
    FeederUpgradeEvents::hireAt = GetComponentInParent<FeederBuilding>(true);
    event->Invoke(amount);
    FeederUpgradeEvents::hireAt = before;
}

bool FeederBuildingUpgrades::HiringDone() {
    return engine::Preferences::GetInt(PreferenceKeys::FeederUpgradeOpen(PlayerData::CurrentLevel()), 0) != 0;
}

bool FeederBuildingUpgrades::IsPanelOpen() const {
    return feederBuildingUI && feederBuildingUI->gameObject().activeInHierarchy();
}

void FeederBuildingUpgrades::UpdateUI() {
    FeederBuildingUI* ui = feederBuildingUI.Get();
    if (!ui) return;
    ui->UpdateUI(hireWorkerUpgrades, hireWorkerLevel);
    ui->UpdateUI(workerSpeedUpgrades, workerSpeedLevel);
    ui->UpdateUI(workerCapacityUpgrades, workerCapacityLevel);
    ui->UpdateUI(foodProductionUpgrades, foodProductionLevel);
    ui->UpdateUI(foodCapacityUpgrades, foodCapacityLevel);
}

void FeederBuildingUpgrades::OpenUI() {
    FeederBuildingUI* ui = feederBuildingUI.Get();
    if (!ui) return;
    ui->UpdateUI(hireWorkerUpgrades, hireWorkerLevel);
    UpdateUI();
    if (!HiringDone()) {
        for (auto* b : {workerCapacityButton.Get(), workerCapacityRVButton.Get(), workerSpeedButton.Get(),
                        workerSpeedRVButton.Get(), foodProductionButton.Get(), foodProductionRVButton.Get(),
                        foodCapacityButton.Get(), foodCapacityRVButton.Get()})
            if (b) b->gameObject().SetActive(false);
        workerHireTutorialAction.Invoke();
    }
    ui->OpenUI(PanelOpenDelay);
}

engine::Routine FeederBuildingUpgrades::CoolDown(engine::Ref<engine::Button> button) {
    if (button) button->interactable = false;
    co_await engine::Wait(ButtonCoolDown);
    if (button) button->interactable = true;
}

void FeederBuildingUpgrades::BuyWithCash(Track t) {
    engine::Tweens::Complete(PurchaseTweenId);
    SoundManager::PlaySound("button");
    // The tapped button is this track's cash button.
    engine::Button* button = CashButton(t);
    if (button) StartRoutine(CoolDown(engine::Ref<engine::Button>(button)));
    const UpgradeTrack& track = TrackOf(t);
    const int level = Level(t);
    if (level >= track.Levels()) return;
    const int cost = track.upgradeInfos[static_cast<size_t>(level)].cost;
    if (PlayerData::Cash() < cost) {
        if (button && feederBuildingUI) feederBuildingUI->CantBuyAnimation(*button);
        Vibration::VibratePop();
        return;
    }
    OnPurchase.Invoke(cost, this);
    // The wallet lives with the keeper, which cannot know this station.
    if (auto* money = PlayerMoneyManager::Instance())
        money->FeederBuildingPurchase(cost);
    else
        engine::Log::Error("No PlayerMoneyManager to pay the feeder upgrade with", this);
    Apply(t, true);
}

void FeederBuildingUpgrades::BuyWithVideo(Track t) {
    rewardIndex = static_cast<int>(t);
    engine::Ref<FeederBuildingUpgrades> self(this);
    // The callback keeps its own track: another video asked for meanwhile
    // must not turn this reward into an upgrade of the other track.
    engine::AdsManager::Instance().ShowRewardedAd([self, t] {
        if (!self) return;
        GameAnalytics::RewardReceived(Placement);
        self->ApplyReward(static_cast<int>(t));
    });
}

void FeederBuildingUpgrades::ApplyReward(int track) {
    if (track < 0 || track > 4) return;
    const Track t = static_cast<Track>(track);
    // A cash purchase during the video may have bought the last level.
    if (Level(t) >= TrackOf(t).Levels()) return;
    Apply(t, false);
}

void FeederBuildingUpgrades::Apply(Track t, bool withCash) {
    const int level = Level(t);
    Raise(t, TrackOf(t).upgradeInfos[static_cast<size_t>(level)].amount);
    if (uiConfetti) PreviewRequests::OnShowInOwnImage.Invoke(uiConfetti);
    LevelRef(t) = level + 1;
    shouldInstantiateParticle = true;
    if (t == Hire && withCash && !HiringDone()) {
        engine::Preferences::SetInt(PreferenceKeys::FeederUpgradeOpen(PlayerData::CurrentLevel()), 1);
    }
    Vibration::VibratePeek();
    UpdateUI();
}

void FeederBuildingUpgrades::ClampLevels() {
    for (Track t : {Hire, WorkerSpeed, WorkerCapacity, FoodProduction, FoodCapacity}) {
        int& level = LevelRef(t);
        const int clamped = std::clamp(level, 0, TrackOf(t).Levels());
        if (clamped != level)
            engine::Log::Error(gameObject().Path() + ": the saved level " + std::to_string(level) + " of track " +
                                   std::to_string(static_cast<int>(t)) + " does not fit its " +
                                   std::to_string(TrackOf(t).Levels()) + " levels; it is now " +
                                   std::to_string(clamped),
                               this);
        level = clamped;
    }
}

void FeederBuildingUpgrades::Replay(Track t) {
    const UpgradeTrack& track = TrackOf(t);
    for (int k = 0; k < Level(t); ++k) Raise(t, track.upgradeInfos[static_cast<size_t>(k)].amount);
}

void FeederBuildingUpgrades::Start() {
    auto* saves = SavingLoadingManager::Instance();
    if (saves && saveableEntity) {
        try {
            saves->RestoreStateObject(*saveableEntity);
        } catch (const std::exception& e) {
            engine::Log::Error(gameObject().Path() + ": the saved feeder upgrades cannot be read (" + e.what() +
                                   "); they start from level 0",
                               this);
            hireWorkerLevel = workerSpeedLevel = workerCapacityLevel = foodProductionLevel = foodCapacityLevel = 0;
        }
    }
    ClampLevels();
    // Workers first, so the worker upgrades reach them.
    for (Track t : {Hire, FoodProduction, FoodCapacity}) Replay(t);
    for (Track t : {WorkerSpeed, WorkerCapacity}) Replay(t);
}

void FeederBuildingUpgrades::OnDestroy() {
    if (captured_) return;
    captured_ = true;
    auto* saves = SavingLoadingManager::Instance();
    if (saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
    Forget();
}

engine::nrbf::Value FeederBuildingUpgrades::CaptureState() {
    SaveData d;
    d.hireWorkerLevel = hireWorkerLevel;
    d.workerSpeedLevel = workerSpeedLevel;
    d.workerCapacityLevel = workerCapacityLevel;
    d.foodProductionLevel = foodProductionLevel;
    d.foodCapacityLevel = foodCapacityLevel;
    return engine::nrbf::ToRecord(d);
}

void FeederBuildingUpgrades::RestoreState(const engine::nrbf::Value& state) {
    const SaveData d = engine::nrbf::FromRecord<SaveData>(state);
    hireWorkerLevel = d.hireWorkerLevel;
    workerSpeedLevel = d.workerSpeedLevel;
    workerCapacityLevel = d.workerCapacityLevel;
    foodProductionLevel = d.foodProductionLevel;
    foodCapacityLevel = d.foodCapacityLevel;
}

nlohmann::json FeederBuildingUpgrades::Report() const {
    nlohmann::json rows = nlohmann::json::array();
    const std::pair<engine::Button*, engine::Button*> buttons[] = {
        {hireWorkerButton.Get(), hireWorkerRVButton.Get()},
        {workerSpeedButton.Get(), workerSpeedRVButton.Get()},
        {workerCapacityButton.Get(), workerCapacityRVButton.Get()},
        {foodProductionButton.Get(), foodProductionRVButton.Get()},
        {foodCapacityButton.Get(), foodCapacityRVButton.Get()}};
    for (const auto& [cash, rv] : buttons) {
        auto label = [](engine::Button* b) -> std::string {
            if (!b) return "";
            auto* text = b->gameObject().GetComponentInChildren<engine::Text>(true);
            return text ? text->text : "";
        };
        if (cash && cash->gameObject().activeSelf())
            rows.push_back({{"visible", "cash"}, {"label", label(cash)}});
        else if (rv && rv->gameObject().activeSelf())
            rows.push_back({{"visible", "rv"}, {"label", label(rv)}});
        else
            rows.push_back({{"visible", nullptr}, {"label", ""}});
    }
    return {{"levels",
             {hireWorkerLevel, workerSpeedLevel, workerCapacityLevel, foodProductionLevel, foodCapacityLevel}},
            {"panelOpen", IsPanelOpen()},
            {"rows", rows}};
}

}  // namespace game
