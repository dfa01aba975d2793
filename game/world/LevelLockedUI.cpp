#include "game/world/LevelLockedUI.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/world/RequirementsMetUI.h"
#include "game/world/RequirementsNotMetUI.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapUIManager.h"

namespace game {

WorldMapUIManager* LevelLockedUI::Screen() {
    if (!worldMapUIManager) worldMapUIManager = gameObject().GetComponentInParent<WorldMapUIManager>(true);
    return worldMapUIManager.Get();
}

WorldLevelBuilding* LevelLockedUI::Selected() {
    WorldMapUIManager* screen = Screen();
    return screen ? screen->Building(screen->SelectedWorld() - 1) : nullptr;
}

WorldLevelBuilding* LevelLockedUI::Previous() {
    WorldMapUIManager* screen = Screen();
    return screen ? screen->Building(std::max(0, screen->SelectedWorld() - 2)) : nullptr;
}

void LevelLockedUI::UpdateUI() {
    WorldLevelBuilding* selected = Selected();
    WorldLevelBuilding* previous = Previous();
    const bool met = selected && selected->CheckUnlocked(previous ? previous->DinosaurCaptureDataSO() : nullptr);
    if (requirementsNotMetUI) requirementsNotMetUI->gameObject().SetActive(!met);
    if (requirementsMetUI) requirementsMetUI->gameObject().SetActive(met);
    // A sub-panel already showing is refreshed too: the selection moved.
    if (met && requirementsMetUI) requirementsMetUI->UpdateUI();
    if (!met && requirementsNotMetUI) requirementsNotMetUI->UpdateUI();
}

}  // namespace game
