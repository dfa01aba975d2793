#include "game/ui/UIManager.h"

#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/player/OnDragButton.h"

namespace game {

// The start event is static; a world torn down without lifecycle calls must
// not leave us on it.
UIManager::~UIManager() { OnDragButton::OnDownButton.Remove(this, &UIManager::CALLBACK_StartLevel); }

void UIManager::OnEnable() {
    if (auto* bus = BusSystem::Bus()) {
        bus->OnUpdateCashText.Add(this, &UIManager::HandleUpdateCoins);
        subscribed_ = true;
    }
    OnDragButton::OnDownButton.Add(this, &UIManager::CALLBACK_StartLevel);
}

// The bus may be created after this component was first enabled.
void UIManager::Start() {
    if (subscribed_) return;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnUpdateCashText.Add(this, &UIManager::HandleUpdateCoins);
        subscribed_ = true;
    }
}

void UIManager::OnDisable() {
    OnDragButton::OnDownButton.Remove(this, &UIManager::CALLBACK_StartLevel);
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = BusSystem::Bus()) bus->OnUpdateCashText.Remove(this, &UIManager::HandleUpdateCoins);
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
