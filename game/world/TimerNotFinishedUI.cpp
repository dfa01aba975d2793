#include "game/world/TimerNotFinishedUI.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/progression/PopUpTimerNotFinishedUI.h"
#include "game/world/LevelUnlockedUI.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapUIManager.h"

namespace game {

TimerNotFinishedUI::TimerNotFinishedUI(const TimerNotFinishedUI& other)
    : engine::Component(other), levelUnlockedUI(other.levelUnlockedUI), timerCountText(other.timerCountText) {}

void TimerNotFinishedUI::OnEnable() {
    if (!levelUnlockedUI) levelUnlockedUI = gameObject().GetComponentInParent<LevelUnlockedUI>(true);
    WorldMapUIManager* screen = levelUnlockedUI ? levelUnlockedUI->WorldMapUIManager() : nullptr;
    if (!screen || !screen->PlayButton()) return;
    // Only a bought level shows its countdown, but the screen decides.
    WorldLevelBuilding* building = screen->Building(screen->SelectedWorld() - 1);
    WorldMapUIManager::Offer(screen->PlayButton(), building && building->IsPurchased());
}

void TimerNotFinishedUI::Update() {
    const PassiveIncomeTimer* timer = levelUnlockedUI ? levelUnlockedUI->PassiveIncomeTimer() : nullptr;
    if (timer) UpdateUI(timer->GetTimeLeft());
}

void TimerNotFinishedUI::UpdateUI(double timer) {
    const double shown = std::max(0.0, timer - static_cast<double>(engine::Time::deltaTime()));
    if (timerCountText) timerCountText->text = PopUpTimerNotFinishedUI::CountdownText(shown);
    if (shown > 0.0 || !levelUnlockedUI) return;
    // Only a finished period switches the panel; a never-started timer
    // (negative time left) stays on its countdown.
    const PassiveIncomeTimer* t = levelUnlockedUI->PassiveIncomeTimer();
    if (t && t->Finished.load()) levelUnlockedUI->UpdateUI();
}

}  // namespace game
