#include "game/world/WorldContent.h"

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "game/world/NavmeshBaker.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapButtonUI.h"
#include "game/world/WorldMapOpener.h"
#include "game/world/WorldMapTrigger.h"

namespace game {

void RegisterWorldContent(engine::ComponentRegistry& registry) {
    if (registry.Find("NavmeshBaker")) return;
    registry.Component<NavmeshBaker>("NavmeshBaker").Field("exampleSurface", &NavmeshBaker::exampleSurface);

    using B = WorldLevelBuilding;
    registry.Component<B>("WorldLevelBuilding")
        .Field("requirementToCatch", &B::requirementToCatch, {0, 1000})  // species of the previous level
        .Field("purchaseAmount", &B::purchaseAmount, {0, 1'000'000'000})  // coins
        .Field("dinosaurCaptureDataSO", &B::dinosaurCaptureDataSO)
        .Field("lockedItem", &B::lockedItem)
        .Field("tutorialPassiveIncome", &B::tutorialPassiveIncome, {0, 1'000'000});  // coins
    registry.Component<WorldMapOpener>("WorldMapOpener");
    registry.Component<WorldMapTrigger>("WorldMapTrigger")
        .Field("circleAnimator", &WorldMapTrigger::circleAnimator)
        .Field("timeToOpen", &WorldMapTrigger::timeToOpenUI, {0, 3600});  // seconds of standing still
    registry.Component<WorldMapButtonUI>("WorldMapButtonUI").Field("onTutorialAction", &WorldMapButtonUI::onTutorialAction);
    engine::BindMethod<WorldMapOpener>("WorldMapOpener.Open", &WorldMapOpener::Open);
}

}  // namespace game
