#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureLevelUpUI.h"
#include "game/player/OnDragButton.h"
#include "game/player/TeamManager.h"
#include "game/player/UICoin.h"

namespace game {

// The start event is static; a world torn down without lifecycle calls must
// not leave us on it.
UIManager::~UIManager() {
    OnDragButton::OnDownButton.Remove(this, &UIManager::CALLBACK_StartLevel);
    TeamManager::OnFollowerTextUpdate.Remove(this, &UIManager::UpdateFollowerText);
    Enclosure::OnLevelUp().Remove(this, &UIManager::HandleEnclosureLevelUp);
    EnclosureLevelUpUI::OnClaimReward().Remove(this, &UIManager::HandleGetRewards);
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
    subscribed_ = true;
    HandleUpdateCoins(PlayerData::Cash());
}

void UIManager::OnEnable() {
    Subscribe();
    OnDragButton::OnDownButton.Add(this, &UIManager::CALLBACK_StartLevel);
    TeamManager::OnFollowerTextUpdate.Add(this, &UIManager::UpdateFollowerText);
    Enclosure::OnLevelUp().Add(this, &UIManager::HandleEnclosureLevelUp);
    EnclosureLevelUpUI::OnClaimReward().Add(this, &UIManager::HandleGetRewards);
}

// The bus may be created after this component was first enabled.
void UIManager::Start() { Subscribe(); }

void UIManager::OnDisable() {
    OnDragButton::OnDownButton.Remove(this, &UIManager::CALLBACK_StartLevel);
    TeamManager::OnFollowerTextUpdate.Remove(this, &UIManager::UpdateFollowerText);
    Enclosure::OnLevelUp().Remove(this, &UIManager::HandleEnclosureLevelUp);
    EnclosureLevelUpUI::OnClaimReward().Remove(this, &UIManager::HandleGetRewards);
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = BusSystem::Bus()) bus->OnUpdateCashText.Remove(this, &UIManager::HandleUpdateCoins);
}

void UIManager::UpdateFollowerText(int current, int max) {
    if (followerText) followerText->text = fmt::format("{0}/{1}", current, max);
}

void UIManager::HandleUpdateCoins(int cash) {
    if (coinsText) coinsText->text = std::to_string(cash);
}

void UIManager::CALLBACK_StartLevel() {
    if (auto* bus = BusSystem::Bus()) bus->CallNewLevelStart();
    if (mainMenuPanel) mainMenuPanel->SetActive(false);
    HandleUpdateCoins(PlayerData::Cash());
}

void UIManager::HandleEnclosureLevelUp(Enclosure* enclosure) {
    engine::Ref<Enclosure> ref(enclosure);
    Invoke(EnclosureLevelUpDelay, [this, ref] {
        if (!ref || !enclosureLevelUpPanel) return;
        if (auto* panel = enclosureLevelUpPanel->GetComponent<EnclosureLevelUpUI>()) panel->Show(*ref);
    });
}

void UIManager::HandleGetRewards(glm::vec3 position, int reward) {
    for (int coin : UICoin::SplitReward(reward, RewardCoinCount)) SpawnCoin(position, coin);
}

void UIManager::SpawnCoin(const glm::vec3& position, int reward) {
    if (!coinToSpawn) {
        // Without the coin the reward still reaches the cash.
        if (auto* bus = BusSystem::Bus()) bus->CallAddCash(reward);
        return;
    }
    engine::Transform* parent = coinContainer ? coinContainer.Get() : &transform();
    engine::GameObject* copy = world().Instantiate(*coinToSpawn, parent);
    copy->transform().SetPosition(position);
    auto* coin = copy->GetComponent<UICoin>();
    if (!coin || !coinsText) {
        if (auto* bus = BusSystem::Bus()) bus->CallAddCash(reward);
        world().Destroy(copy);
        return;
    }
    coin->reward = reward;
    coin->InitEndLevel(coinsText->transform());
}

}  // namespace game
