#include "game/world/RequirementsMetUI.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/PlayerData.h"
#include "game/core/ProgressJournal.h"
#include "game/player/CantBuyAnimation.h"
#include "game/player/PlayerMoneyManager.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/world/LevelLockedUI.h"
#include "game/world/RequirementsNotMetUI.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapUIManager.h"

namespace game {

engine::Event<int>& RequirementsMetUI::LevelPurchased() {
    static engine::Event<int> event;
    return event;
}

LevelLockedUI* RequirementsMetUI::Panel() {
    if (!levelLockedUI) levelLockedUI = gameObject().GetComponentInParent<LevelLockedUI>(true);
    return levelLockedUI.Get();
}

void RequirementsMetUI::UpdateUI() {
    LevelLockedUI* panel = Panel();
    WorldLevelBuilding* selected = panel ? panel->Selected() : nullptr;
    if (amountText && selected) amountText->text = fmt::format("{0}$", selected->PurchaseAmount());
}

void RequirementsMetUI::CantBuyAnimation(engine::Button& button) { game::CantBuyAnimation::Play(button); }

// The wallet lives with the keeper, which is hidden while the world map
// shows, so it is paid through its instance rather than through a handler
// it would only add while shown: a level must never be bought for nothing.
void RequirementsMetUI::PurchaseButton() {
    LevelLockedUI* panel = Panel();
    WorldLevelBuilding* selected = panel ? panel->Selected() : nullptr;
    if (!selected || selected->IsPurchased()) return;
    WorldLevelBuilding* previous = panel->Previous();
    // Only a level whose requirement is met is for sale, whatever a stale
    // panel shows.
    if (!selected->CheckUnlocked(previous ? previous->DinosaurCaptureDataSO() : nullptr)) return;
    const int price = selected->PurchaseAmount();
    PlayerMoneyManager* money = PlayerMoneyManager::Instance();
    if (PlayerData::Cash() < price || !money) {
        if (!money) engine::Log::Error("No PlayerMoneyManager to pay the level with", this);
        if (purchaseButton) CantBuyAnimation(*purchaseButton);
        return;
    }
    WorldMapUIManager* screen = panel->worldMapUIManager.Get();
    const int level = screen ? screen->SelectedWorld() - 1 : -1;
    {
        ProgressJournal::Hold hold;
        LevelPurchased().Invoke(price);
        money->LevelPurchase(price);
        selected->Purchase();
        if (auto* timers = PassiveIncomeTimerManager::Instance(); timers && level >= 0) timers->ResetTimer(level);
    }
    if (screen) screen->UpdateUI();
}

}  // namespace game
