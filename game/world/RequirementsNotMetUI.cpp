#include "game/world/RequirementsNotMetUI.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/world/LevelLockedUI.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapUIManager.h"

namespace game {

void RequirementsNotMetUI::UpdateUI() {
    if (!levelLockedUI) levelLockedUI = gameObject().GetComponentInParent<LevelLockedUI>(true);
    if (!worldMapUIManager) worldMapUIManager = gameObject().GetComponentInParent<WorldMapUIManager>(true);
    if (!levelLockedUI || !dinoAmountTMP) return;
    WorldLevelBuilding* selected = levelLockedUI->Selected();
    WorldLevelBuilding* previous = levelLockedUI->Previous();
    const DinosaurCaptureDataSO* collection = previous ? previous->DinosaurCaptureDataSO() : nullptr;
    dinoAmountTMP->text = fmt::format("{0}/{1}", collection ? collection->CatchedDinosaurCount() : 0,
                                      selected ? selected->RequirementToCatch() : 0);
}

}  // namespace game
