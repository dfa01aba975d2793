#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/player/OnDragButton.h"
#include "game/player/TeamManager.h"

namespace game {

// The start event is static; a world torn down without lifecycle calls must
// not leave us on it.
UIManager::~UIManager() {
    OnDragButton::OnDownButton.Remove(this, &UIManager::CALLBACK_StartLevel);
    TeamManager::OnFollowerTextUpdate.Remove(this, &UIManager::UpdateFollowerText);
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
}

// The bus may be created after this component was first enabled.
void UIManager::Start() { Subscribe(); }

void UIManager::OnDisable() {
    OnDragButton::OnDownButton.Remove(this, &UIManager::CALLBACK_StartLevel);
    TeamManager::OnFollowerTextUpdate.Remove(this, &UIManager::UpdateFollowerText);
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

}  // namespace game
