#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include "engine/base/StateReport.h"
#include "engine/scene/World.h"
#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureLevelUpUI.h"
#include "game/player/OnDragButton.h"
#include "game/player/TeamManager.h"
#include "game/player/UICoin.h"
#include "engine/platform/Preferences.h"
#include "game/core/Constants.h"
#include "game/progression/PassiveIncomeLevelManager.h"
#include "game/progression/PassiveIncomePopUp.h"
#include "game/progression/PopUpTimerFinishedUI.h"
#include "game/progression/RewardChest.h"
#include "game/world/DiscoveryUI.h"
#include "game/world/PointOfInterest.h"
#include "game/world/SpecialDinoLair.h"
#include "game/world/SpecialDinoSpawnUI.h"
#include "game/world/TimerFinishedUI.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapUIManager.h"

namespace game {

// The events we listen to outside the bus are static; a world torn down
// without lifecycle calls must not leave us on them.
UIManager::~UIManager() {
    UnsubscribeStatic();
    StopReporting();
}

namespace {
WorldMapUIManager* ScreenOf(const engine::Ref<engine::GameObject>& worldMapUI) {
    return worldMapUI ? worldMapUI->GetComponent<WorldMapUIManager>() : nullptr;
}
}  // namespace

// The world map's screen stays hidden until the map opens, but the income
// pop-up asks it from the start which levels are bought, and the dump shows it.
void UIManager::Awake() {
    reporting_ = this;
    engine::StateReport::Set("ui", [this] { return Report(); });
    if (ScreenOf(worldMapUI)) {
        engine::Ref<engine::GameObject> map = worldMapUI;
        engine::StateReport::Set("worldMap", [map] {
            WorldMapUIManager* screen = ScreenOf(map);
            return screen ? screen->Report() : nlohmann::json(nullptr);
        });
        PassiveIncomePopUp::IsLevelPurchased() = [map](int level) {
            WorldMapUIManager* screen = ScreenOf(map);
            WorldLevelBuilding* building = screen ? screen->Building(level) : nullptr;
            return building && building->IsPurchased();
        };
    }
}

void UIManager::OnDestroy() { StopReporting(); }

void UIManager::StopReporting() {
    if (reporting_ != this) return;
    reporting_ = nullptr;
    engine::StateReport::Remove("ui");
    if (worldMapUI) {
        engine::StateReport::Remove("worldMap");
        PassiveIncomePopUp::IsLevelPurchased() = nullptr;
    }
}

nlohmann::json UIManager::Report() const {
    nlohmann::json open = nlohmann::json::array();
    for (const engine::GameObject* panel : {mainMenuPanel.Get(), enclosureLevelUpPanel.Get(), passiveIncomePopUp.Get(),
                                            discoverPanel.Get(), specialDinoSpawnPanel.Get()})
        if (panel && panel->activeInHierarchy()) open.push_back(panel->name());
    auto textOf = [](const engine::Ref<engine::Text>& t) -> nlohmann::json {
        return t ? nlohmann::json(t->text) : nlohmann::json(nullptr);
    };
    return {{"open", open},
            {"texts", {{"cash", textOf(coinsText)}, {"team", textOf(followerText)}, {"income", textOf(passiveIncomeText)}}}};
}

void UIManager::SubscribeStatic() {
    OnDragButton::OnDownButton.Add(this, &UIManager::CALLBACK_StartLevel);
    TeamManager::OnFollowerTextUpdate.Add(this, &UIManager::UpdateFollowerText);
    Enclosure::OnLevelUp().Add(this, &UIManager::HandleEnclosureLevelUp);
    EnclosureLevelUpUI::OnClaimReward().Add(this, &UIManager::HandleGetRewards);
    PassiveIncomeLevelManager::OnPassiveIncomeUpdate().Add(this, &UIManager::HandlePassiveIncomeText);
    PopUpTimerFinishedUI::GetRewards().Add(this, &UIManager::HandleGrantedRewards);
    RewardChest::GetRewards().Add(this, &UIManager::HandleGrantedRewards);
    PointOfInterest::OnDiscover().Add(this, &UIManager::HandleDiscovery);
    SpecialDinoLair::OnTimerEnd().Add(this, &UIManager::HandleArrive);
    TimerFinishedUI::GetRewards().Add(this, &UIManager::HandleGrantedRewards);
}

void UIManager::UnsubscribeStatic() {
    OnDragButton::OnDownButton.Remove(this, &UIManager::CALLBACK_StartLevel);
    TeamManager::OnFollowerTextUpdate.Remove(this, &UIManager::UpdateFollowerText);
    Enclosure::OnLevelUp().Remove(this, &UIManager::HandleEnclosureLevelUp);
    EnclosureLevelUpUI::OnClaimReward().Remove(this, &UIManager::HandleGetRewards);
    PassiveIncomeLevelManager::OnPassiveIncomeUpdate().Remove(this, &UIManager::HandlePassiveIncomeText);
    PopUpTimerFinishedUI::GetRewards().Remove(this, &UIManager::HandleGrantedRewards);
    RewardChest::GetRewards().Remove(this, &UIManager::HandleGrantedRewards);
    PointOfInterest::OnDiscover().Remove(this, &UIManager::HandleDiscovery);
    SpecialDinoLair::OnTimerEnd().Remove(this, &UIManager::HandleArrive);
    TimerFinishedUI::GetRewards().Remove(this, &UIManager::HandleGrantedRewards);
}

// The game manager shows the stored cash once, when it is enabled; whether we
// were listening then depends on the order of the objects in the scene. So the
// counter writes the stored cash itself whenever it starts listening, and
// shows the right number from the first frame either way.
void UIManager::Subscribe() {
    if (subscribed_) return;
    auto* bus = BusSystem::Bus();
    if (!bus) return;
    bus->OnUpdateCashText.Add(this, &UIManager::HandleUpdateCoins);
    bus->OnPassiveIncomePopUp.Add(this, &UIManager::HandlePassiveIncomePopup);
    bus->OnNewLevelLoad.Add(this, &UIManager::OnPassiveIncomePopUp);
    bus->OnNewLevelLoad.Add(this, &UIManager::RearmLevelStartOnLoad);
    bus->OnWorldMapOpen.Add(this, &UIManager::RearmLevelStart);
    bus->OnWorldMapOpen.Add(this, &UIManager::HandleWorldMapOpen);
    bus->OnNewLevelLoad.Add(this, &UIManager::HandleNewLevelLoad);
    subscribed_ = true;
    HandleUpdateCoins(PlayerData::Cash());
}

void UIManager::OnEnable() {
    Subscribe();
    SubscribeStatic();
}

// The bus may be created after this component was first enabled.
void UIManager::Start() { Subscribe(); }

void UIManager::OnDisable() {
    UnsubscribeStatic();
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnUpdateCashText.Remove(this, &UIManager::HandleUpdateCoins);
        bus->OnPassiveIncomePopUp.Remove(this, &UIManager::HandlePassiveIncomePopup);
        bus->OnNewLevelLoad.Remove(this, &UIManager::OnPassiveIncomePopUp);
        bus->OnNewLevelLoad.Remove(this, &UIManager::RearmLevelStartOnLoad);
        bus->OnWorldMapOpen.Remove(this, &UIManager::RearmLevelStart);
        bus->OnWorldMapOpen.Remove(this, &UIManager::HandleWorldMapOpen);
        bus->OnNewLevelLoad.Remove(this, &UIManager::HandleNewLevelLoad);
    }
}

void UIManager::UpdateFollowerText(int current, int max) {
    if (followerText) followerText->text = fmt::format("{0}/{1}", current, max);
}

void UIManager::HandleUpdateCoins(int cash) {
    if (coinsText) coinsText->text = std::to_string(cash);
}

// Every touch on the start area lands here, but a level starts once: the
// start is what analytics counts as playing the level, so later touches on
// the same level only tidy the screen. Loading a level (or going back to the
// world map) lets the next touch start again.
void UIManager::CALLBACK_StartLevel() {
    if (!levelStarted_)
        if (auto* bus = BusSystem::Bus()) {
            levelStarted_ = true;
            bus->CallNewLevelStart();
        }
    if (mainMenuPanel) mainMenuPanel->SetActive(false);
    HandleUpdateCoins(PlayerData::Cash());
}

void UIManager::RearmLevelStart() { levelStarted_ = false; }

void UIManager::RearmLevelStartOnLoad(int) {
    RearmLevelStart();
    incomeOffered_ = false;
}

void UIManager::HandleEnclosureLevelUp(Enclosure* enclosure) {
    engine::Ref<Enclosure> ref(enclosure);
    Invoke(EnclosureLevelUpDelay, [this, ref] {
        if (!ref || !enclosureLevelUpPanel) return;
        if (auto* panel = enclosureLevelUpPanel->GetComponent<EnclosureLevelUpUI>()) panel->Show(*ref);
    });
}

// The bonus is credited at once, in the same instant as the panel marks it
// claimed, so a kill while the coins fly loses none of it and pays none
// twice; the coins only show it.
void UIManager::HandleGetRewards(glm::vec3 position, int reward) {
    if (auto* bus = BusSystem::Bus()) bus->CallAddCash(reward);
    for (int i = 0; i < RewardCoinCount; ++i) SpawnCoin(position, 0, false);
}

void UIManager::SpawnCoin(const glm::vec3& position, int reward) { SpawnCoin(position, reward, true); }

void UIManager::SpawnCoin(const glm::vec3& position, int reward, bool pays) {
    if (!coinToSpawn) {
        // Without the coin the reward still reaches the cash.
        if (pays)
            if (auto* bus = BusSystem::Bus()) bus->CallAddCash(reward);
        return;
    }
    engine::Transform* parent = coinContainer ? coinContainer.Get() : &transform();
    engine::GameObject* copy = world().Instantiate(*coinToSpawn, parent);
    copy->transform().SetPosition(position);
    auto* coin = copy->GetComponent<UICoin>();
    if (!coin || !coinsText) {
        if (pays)
            if (auto* bus = BusSystem::Bus()) bus->CallAddCash(reward);
        world().Destroy(copy);
        return;
    }
    coin->reward = reward;
    coin->InitEndLevel(coinsText->transform());
}

void UIManager::HandleGrantedRewards(glm::vec3 position, int reward) {
    const int each = reward / RewardCoinCount;
    if (auto* bus = BusSystem::Bus()) bus->CallAddCash(each * RewardCoinCount);
    for (int i = 0; i < RewardCoinCount; ++i) SpawnCoin(position, 0, false);
}

void UIManager::HandlePassiveIncomeText(float perMinute) {
    if (passiveIncomeText) passiveIncomeText->text = fmt::format("{0}/min", static_cast<int>(perMinute));
}

// The world map's home page tutorial pays the first income and only then
// lets a start be greeted with the pop-up. A game without a world map has no
// such tutorial, so the pop-up offers a bought level's income itself as soon
// as its period has finished, at a start or during play, once per period
// (closed unpaid, it comes back with the next level load).
void UIManager::Update() {
    if (worldMapUI || !passiveIncomePopUp || PlayerData::CurrentLevel() < 0) return;
    const bool finished = PassiveIncomePopUp::AnyFinished();
    if (finished && !incomeOffered_) HandlePassiveIncomePopup();
    incomeOffered_ = finished;
}

void UIManager::HandleWorldMapOpen() {
    for (auto& part : inGameUI)
        if (part) part->SetActive(false);
    if (mainMenuPanel) mainMenuPanel->SetActive(false);
    for (auto& part : inGameEnvironment)
        if (part) part->SetActive(false);
    if (passiveIncomePopUp) passiveIncomePopUp->SetActive(false);
    if (enclosureLevelUpPanel) enclosureLevelUpPanel->SetActive(false);
    if (worldMapUI) worldMapUI->SetActive(true);
    if (WorldMapUIManager* screen = ScreenOf(worldMapUI); screen && screen->coinsText) {
        if (!inGameCoinsText_) inGameCoinsText_ = coinsText;
        coinsText = screen->coinsText;
    }
    HandleUpdateCoins(PlayerData::Cash());
}

// The map's screen hides itself when its play button loads a level.
void UIManager::HandleNewLevelLoad(int) {
    for (auto& part : inGameUI)
        if (part) part->SetActive(true);
    for (auto& part : inGameEnvironment)
        if (part) part->SetActive(true);
    if (inGameCoinsText_) coinsText = inGameCoinsText_;
    HandleUpdateCoins(PlayerData::Cash());
}

void UIManager::HandlePassiveIncomePopup() {
    if (passiveIncomePopUp) passiveIncomePopUp->SetActive(true);
}

// Only a start straight into a park level (not a level chosen on the world
// map) after the home page tutorial is greeted with the income pop-up.
void UIManager::OnPassiveIncomePopUp(int level) {
    auto* bus = BusSystem::Bus();
    if (level == -1 || (bus && bus->fromWorldMap)) return;
    if (engine::Preferences::GetInt(Constants::IsHomePageTutorialFinished, 0) != 1) return;
    HandlePassiveIncomePopup();
}

}  // namespace game

namespace game {

void UIManager::HandleDiscovery(PointOfInterest& landmark) {
    if (!discoverPanel) return;
    discoverPanel->SetActive(true);
    if (auto* panel = discoverPanel->GetComponent<DiscoveryUI>()) panel->SetText(landmark.poiName);
}

void UIManager::HandleArrive(SpecialDinoLair& lair) {
    if (!specialDinoSpawnPanel) return;
    specialDinoSpawnPanel->SetActive(true);
    if (auto* panel = specialDinoSpawnPanel->GetComponent<SpecialDinoSpawnUI>()) panel->SetText(lair.dinoName);
}

}  // namespace game
