#include "game/world/LevelUnlockedUI.h"

#include <fmt/format.h>

#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/core/Constants.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/world/TimerFinishedUI.h"
#include "game/world/TimerNotFinishedUI.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapUIManager.h"

namespace game {

::game::WorldMapUIManager* LevelUnlockedUI::WorldMapUIManager() {
    if (!worldMapUIManager) worldMapUIManager = gameObject().GetComponentInParent<::game::WorldMapUIManager>(true);
    return worldMapUIManager.Get();
}

int LevelUnlockedUI::Level() {
    ::game::WorldMapUIManager* screen = WorldMapUIManager();
    return screen ? screen->SelectedWorld() - 1 : -1;
}

::game::PassiveIncomeTimer* LevelUnlockedUI::PassiveIncomeTimer() {
    auto* timers = PassiveIncomeTimerManager::Instance();
    const int level = Level();
    return timers && level >= 0 ? &timers->GetTimer(level) : nullptr;
}

void LevelUnlockedUI::UpdateUI() {
    if (timerFinishedUI) timerFinishedUI->gameObject().SetActive(false);
    if (timerNotFinishedUI) timerNotFinishedUI->gameObject().SetActive(false);
    const bool tutorialOver = engine::Preferences::GetInt(Constants::IsHomePageTutorialFinished, 0) != 0;
    const ::game::PassiveIncomeTimer* timer = PassiveIncomeTimer();
    const bool running = timer && !timer->Finished.load();
    if (tutorialOver && running) {
        if (timerNotFinishedUI) timerNotFinishedUI->gameObject().SetActive(true);
    } else if (timerFinishedUI) {
        timerFinishedUI->gameObject().SetActive(true);
    }
    ::game::WorldMapUIManager* screen = WorldMapUIManager();
    WorldLevelBuilding* building = screen ? screen->Building(Level()) : nullptr;
    const DinosaurCaptureDataSO* collection = building ? building->DinosaurCaptureDataSO() : nullptr;
    if (dinoCageCount)
        dinoCageCount->text =
            fmt::format("{0}/{1}", collection ? collection->CatchedDinosaurCount() : 0, collection ? collection->Count() : 0);
}

}  // namespace game
