#include "game/progression/UpgradeHouse.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/GameAnalytics.h"
#include "game/core/PlayerData.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/park/WorldLabel.h"
#include "game/player/Player.h"
#include "game/player/PlayerMoneyManager.h"
#include "game/player/UpgradeEvents.h"
#include "game/progression/UpgradeHouseUI.h"

namespace game {

namespace {
UpgradeHouse* g_instance = nullptr;
constexpr float ConfettiSeconds = 2.0f;
constexpr UpgradeHouse::Track AllTracks[] = {UpgradeHouse::Follower, UpgradeHouse::Speed, UpgradeHouse::Damage,
                                             UpgradeHouse::CharmingRadius, UpgradeHouse::StackCapacity};
}  // namespace

UpgradeHouse* UpgradeHouse::instance() { return g_instance; }

engine::Event<int, UpgradeHouse*>& UpgradeHouse::OnPurchase() {
    static engine::Event<int, UpgradeHouse*> event;
    return event;
}

UpgradeHouse::~UpgradeHouse() { Forget(); }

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
    if (!houseUI) {
        engine::Log::Error(gameObject().Path() + ": the upgrade house has no UpgradeHouseUI among its children", this);
        return;
    }
    if (!houseUI->upgradeHouse) houseUI->upgradeHouse = this;
    // Off and on again, so the panel's parts wake before it is first shown.
    engine::Transform* parent = houseUI->transform().parent();
    engine::GameObject& holder = parent ? parent->gameObject() : houseUI->gameObject();
    const bool was = holder.activeSelf();
    holder.SetActive(false);
    holder.SetActive(was);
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

int& UpgradeHouse::LevelRef(Track t) {
    switch (t) {
        case Follower: return followerLevel;
        case Speed: return speedLevel;
        case Damage: return damageLevel;
        case CharmingRadius: return charmingRadiusLevel;
        case StackCapacity: break;
    }
    return stackCapacityLevel;
}

int UpgradeHouse::Level(Track t) const { return const_cast<UpgradeHouse*>(this)->LevelRef(t); }

const UpgradeTrack& UpgradeHouse::TrackOf(Track t) const {
    switch (t) {
        case Follower: return followerUpgrades;
        case Speed: return speedUpgrades;
        case Damage: return damageUpgrades;
        case CharmingRadius: return charmingRadiusUpgrades;
        case StackCapacity: break;
    }
    return stackCapacityUpgrades;
}

engine::Button* UpgradeHouse::CashButton(Track t) const {
    switch (t) {
        case Follower: return followerButton.Get();
        case Speed: return speedButton.Get();
        case Damage: return damageButton.Get();
        case CharmingRadius: return charmingRadiusButton.Get();
        case StackCapacity: break;
    }
    return stackCapacityButton.Get();
}

engine::Button* UpgradeHouse::RVButton(Track t) const {
    switch (t) {
        case Follower: return followerRVButton.Get();
        case Speed: return speedRVButton.Get();
        case Damage: return damageRVButton.Get();
        case CharmingRadius: return charmingRadiusRVButton.Get();
        case StackCapacity: break;
    }
    return stackCapacityRVButton.Get();
}

void UpgradeHouse::Raise(Track t, float amount) {
    switch (t) {
        case Follower: UpgradeEvents::OnFollowerUpgrade.Invoke(amount); break;
        case Speed: UpgradeEvents::OnSpeedUpgrade.Invoke(amount); break;
        case Damage: UpgradeEvents::OnDamageUpgrade.Invoke(amount); break;
        case CharmingRadius: UpgradeEvents::OnCharmingRadiusUpgrade.Invoke(amount); break;
        case StackCapacity: UpgradeEvents::OnStackCapacityUpgrade.Invoke(amount); break;
    }
}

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

void UpgradeHouse::OpenUI() {
    if (!houseUI) return;
    UpdateUI();
    houseUI->OpenUI(PanelOpenDelay);
}

engine::Routine UpgradeHouse::CoolDown(engine::Ref<engine::Button> button) {
    if (button) button->interactable = false;
    co_await engine::Wait(ButtonCoolDown);
    if (button) button->interactable = true;
}

bool UpgradeHouse::StackCanGrow(Track t) const {
    if (t != StackCapacity) return true;
    auto* keeper = engine::World::Current() ? engine::World::Current()->FindObjectOfType<Player>() : nullptr;
    if (!keeper || !keeper->playerStack) return true;
    const int level = Level(t);
    const int more = static_cast<int>(TrackOf(t).upgradeInfos[static_cast<size_t>(level)].amount);
    return keeper->playerStack->MaxUpgradeCount() >= more;
}

void UpgradeHouse::BuyWithCash(Track t) {
    engine::Tweens::Complete(PlayerMoneyManager::UpgradeHouseTweenId);
    SoundManager::PlaySound("button");
    engine::Button* button = CashButton(t);
    if (button) StartRoutine(CoolDown(engine::Ref<engine::Button>(button)));
    const UpgradeTrack& track = TrackOf(t);
    const int level = Level(t);
    if (level >= track.Levels()) return;
    const int cost = track.upgradeInfos[static_cast<size_t>(level)].cost;
    if (!StackCanGrow(t)) {
        engine::Log::Error(gameObject().Path() + ": the keeper's stack cannot hold another capacity level; not sold", this);
        if (button && houseUI) houseUI->CantBuyAnimation(*button);
        Vibration::VibratePop();
        return;
    }
    if (PlayerData::Cash() < cost) {
        if (button && houseUI) houseUI->CantBuyAnimation(*button);
        Vibration::VibratePop();
        return;
    }
    OnPurchase().Invoke(cost, this);
    // The wallet lives with the keeper, which cannot know the house.
    if (auto* money = PlayerMoneyManager::Instance())
        money->UpgradeHousePurchase(cost);
    else
        engine::Log::Error("No PlayerMoneyManager to pay the upgrade with", this);
    Apply(t);
}

void UpgradeHouse::BuyWithVideo(Track t) {
    rewardIndex = static_cast<int>(t);
    engine::Ref<UpgradeHouse> self(this);
    // The callback keeps its own track: another video started meanwhile must
    // not turn this reward into an upgrade of the other track.
    engine::AdsManager::Instance().ShowRewardedAd([self, t] {
        if (!self) return;
        GameAnalytics::RewardReceived(GameAnalytics::UpgradeHouseUpgradeRV);
        // A cash purchase during the video may have bought the last level.
        if (self->Level(t) >= self->TrackOf(t).Levels() || !self->StackCanGrow(t)) return;
        self->Apply(t);
    });
}

void UpgradeHouse::Apply(Track t) {
    const int level = Level(t);
    Raise(t, TrackOf(t).upgradeInfos[static_cast<size_t>(level)].amount);
    if (uiConfetti && houseUI) {
        engine::GameObject* confetti = world().Instantiate(*uiConfetti, &houseUI->transform());
        world().Destroy(confetti, ConfettiSeconds);
    }
    LevelRef(t) = level + 1;
    Vibration::VibratePeek();
    UpdateUI();
    shouldInstantiateParticle = true;
}

void UpgradeHouse::ClampLevels() {
    for (Track t : AllTracks) {
        int& level = LevelRef(t);
        const int clamped = std::clamp(level, 0, TrackOf(t).Levels());
        if (clamped != level)
            engine::Log::Error(gameObject().Path() + ": the saved level " + std::to_string(level) + " of upgrade track " +
                                   std::to_string(static_cast<int>(t)) + " does not fit its " +
                                   std::to_string(TrackOf(t).Levels()) + " levels; it is now " + std::to_string(clamped),
                               this);
        level = clamped;
    }
}

void UpgradeHouse::Start() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) {
        try {
            saves->RestoreStateObject(*saveableEntity);
        } catch (const std::exception& e) {
            engine::Log::Error(gameObject().Path() + ": the saved upgrade levels cannot be read (" + e.what() +
                                   "); they start from level 0",
                               this);
            followerLevel = speedLevel = damageLevel = charmingRadiusLevel = stackCapacityLevel = 0;
        }
    }
    ClampLevels();
    for (Track t : AllTracks)
        for (int k = 0; k < Level(t); ++k) Raise(t, TrackOf(t).upgradeInfos[static_cast<size_t>(k)].amount);
    firstFrameDone_ = true;
}

void UpgradeHouse::OnDestroy() {
    if (!captured_) {
        captured_ = true;
        if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
    }
    Forget();
}

engine::nrbf::Value UpgradeHouse::CaptureState() {
    SaveData d;
    d.followerLevel = followerLevel;
    d.speedLevel = speedLevel;
    d.damageLevel = damageLevel;
    d.charmingRadiusLevel = charmingRadiusLevel;
    d.stackCapacityLevel = stackCapacityLevel;
    return engine::nrbf::ToRecord(d);
}

void UpgradeHouse::RestoreState(const engine::nrbf::Value& state) {
    const SaveData d = engine::nrbf::FromRecord<SaveData>(state);
    followerLevel = d.followerLevel;
    speedLevel = d.speedLevel;
    damageLevel = d.damageLevel;
    charmingRadiusLevel = d.charmingRadiusLevel;
    stackCapacityLevel = d.stackCapacityLevel;
}

nlohmann::json UpgradeHouse::Report() const {
    nlohmann::json rows = nlohmann::json::array();
    auto label = [](engine::Button* b) -> std::string {
        if (!b) return "";
        auto* text = b->gameObject().GetComponentInChildren<engine::Text>(true);
        return text ? text->text : "";
    };
    for (Track t : AllTracks) {
        engine::Button* cash = CashButton(t);
        engine::Button* rv = RVButton(t);
        if (cash && cash->gameObject().activeSelf())
            rows.push_back({{"visible", "cash"}, {"label", label(cash)}});
        else if (rv && rv->gameObject().activeSelf())
            rows.push_back({{"visible", "video"}, {"label", label(rv)}});
        else
            rows.push_back({{"visible", "none"}, {"label", ""}});
    }
    return {{"levels", {followerLevel, speedLevel, damageLevel, charmingRadiusLevel, stackCapacityLevel}},
            {"panelOpen", IsPanelOpen()},
            {"rows", rows}};
}

}  // namespace game
