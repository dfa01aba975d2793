#include "game/world/WorldContent.h"

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "game/core/LevelManager.h"
#include "game/world/DiscoveryUI.h"
#include "game/world/GiantEgg.h"
#include "game/world/LairUI.h"
#include "game/world/LevelLockedUI.h"
#include "game/world/LevelUnlockedUI.h"
#include "game/world/Meteor.h"
#include "game/world/NavArrow.h"
#include "game/world/NavigationUI.h"
#include "game/world/NavmeshBaker.h"
#include "game/world/RequirementsMetUI.h"
#include "game/world/RequirementsNotMetUI.h"
#include "game/world/SpecialDinoLair.h"
#include "game/world/SpecialDinoSpawnUI.h"
#include "game/world/StatePose.h"
#include "game/world/TimerFinishedUI.h"
#include "game/world/TimerNotFinishedUI.h"
#include "game/world/Volcano.h"
#include "game/world/Waterfall.h"
#include "game/world/WorldMapUIManager.h"
#include "game/world/WorldMapView.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/WorldMapButtonUI.h"
#include "game/world/WorldMapOpener.h"
#include "game/world/WorldMapTrigger.h"

namespace game {

void RegisterWorldContent(engine::ComponentRegistry& registry) {
    if (registry.Find("NavmeshBaker")) return;
    registry.Component<NavmeshBaker>("NavmeshBaker").Field("exampleSurface", &NavmeshBaker::exampleSurface);

    registry.Record<PointOfInterest>("PointOfInterest")
        .Field("poiName", &PointOfInterest::poiName)
        .Field("throwMoneyOnDiscover", &PointOfInterest::throwMoneyOnDiscover)
        .Field("rewardAmount", &PointOfInterest::rewardAmount, {0, 1'000'000})  // coins
        .Field("moneyTemplate", &PointOfInterest::moneyTemplate)
        .Field("instantiatePoint", &PointOfInterest::instantiatePoint)
        .Field("triggerCollider", &PointOfInterest::triggerCollider);
    registry.Component<Meteor>("Meteor").Inherit<PointOfInterest>().Field("anim", &Meteor::anim);
    registry.Component<Volcano>("Volcano").Inherit<PointOfInterest>().Field("anim", &Volcano::anim);
    registry.Component<GiantEgg>("GiantEgg").Inherit<PointOfInterest>().Field("anim", &GiantEgg::anim);
    registry.Component<Waterfall>("Waterfall")
        .Inherit<PointOfInterest>()
        .Field("point0", &Waterfall::point0)
        .Field("point1", &Waterfall::point1)
        .Field("point2", &Waterfall::point2);
    registry.Component<SpecialDinoLair>("SpecialDinoLair")
        .Inherit<PointOfInterest>()
        .Field("timeInSeconds", &SpecialDinoLair::timeInSeconds, {0, 31'536'000})  // seconds, up to a year
        .Field("lairUI", &SpecialDinoLair::lairUI)
        .Field("dinosaur", &SpecialDinoLair::dinosaur)
        .Field("dinoName", &SpecialDinoLair::dinoName);
    registry.Component<DiscoveryUI>("DiscoveryUI").Field("discoverText", &DiscoveryUI::discoverText);
    registry.Component<LairUI>("LairUI").Field("timerTMPRO", &LairUI::timerTMPRO);
    registry.Component<SpecialDinoSpawnUI>("SpecialDinoSpawnUI").Field("discoverText", &SpecialDinoSpawnUI::discoverText);
    registry.Component<StatePose>("StatePose")
        .Field("animator", &StatePose::animator)
        .Field("stateName", &StatePose::stateName)
        .Field("target", &StatePose::target)
        .Field("positionFrom", &StatePose::positionFrom)
        .Field("positionTo", &StatePose::positionTo)
        .Field("rotationFrom", &StatePose::rotationFrom)
        .Field("rotationTo", &StatePose::rotationTo)
        .Field("scaleFrom", &StatePose::scaleFrom)
        .Field("scaleTo", &StatePose::scaleTo)
        .Field("pingPong", &StatePose::pingPong);
    registry.Component<NavArrow>("NavArrow")
        .Field("target", &NavArrow::target)
        .Field("arrow", &NavArrow::arrow)
        .Field("icon", &NavArrow::icon)
        .Field("image", &NavArrow::image)
        .Field("mainCanvasRect", &NavArrow::mainCanvasRect);
    registry.Component<NavigationUI>("NavigationUI")
        .Field("openArrow", &NavigationUI::openArrow)
        .Field("navArrows", &NavigationUI::navArrows);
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
    engine::BindMethod<WorldMapButtonUI>("WorldMapButtonUI.TutorialAction", &WorldMapButtonUI::TutorialAction);

    using M = WorldMapUIManager;
    registry.Component<M>("WorldMapUIManager")
        .Field("levelLockedUI", &M::levelLockedUI)
        .Field("levelUnlockedUI", &M::levelUnlockedUI)
        .Field("coinsText", &M::coinsText)
        .Field("dinoAmountText", &M::dinoAmountText)
        .Field("leftButton", &M::leftButton)
        .Field("rightButton", &M::rightButton)
        .Field("playButton", &M::playButton)
        .Field("rewardButton", &M::rewardButton)
        .Field("worldMapEnvironment", &M::worldMapEnvironment)
        .Field("worldMapAnimator", &M::worldMapAnimator)
        .Field("levelManager", &M::levelManager);
    engine::BindMethod<M>("WorldMapUIManager.LeftButtonClick", &M::LeftButtonClick);
    engine::BindMethod<M>("WorldMapUIManager.RightButtonClick", &M::RightButtonClick);
    engine::BindMethod<M>("WorldMapUIManager.PlayButtonClick", &M::PlayButtonClick);
    registry.Component<LevelLockedUI>("LevelLockedUI")
        .Field("worldMapUIManager", &LevelLockedUI::worldMapUIManager)
        .Field("requirementsMetUI", &LevelLockedUI::requirementsMetUI)
        .Field("requirementsNotMetUI", &LevelLockedUI::requirementsNotMetUI);
    registry.Component<RequirementsMetUI>("RequirementsMetUI")
        .Field("levelLockedUI", &RequirementsMetUI::levelLockedUI)
        .Field("purchaseButton", &RequirementsMetUI::purchaseButton)
        .Field("amountText", &RequirementsMetUI::amountText);
    engine::BindMethod<RequirementsMetUI>("RequirementsMetUI.PurchaseButton", &RequirementsMetUI::PurchaseButton);
    registry.Component<RequirementsNotMetUI>("RequirementsNotMetUI")
        .Field("levelLockedUI", &RequirementsNotMetUI::levelLockedUI)
        .Field("dinoAmountTMP", &RequirementsNotMetUI::dinoAmountTMP)
        .Field("worldMapUIManager", &RequirementsNotMetUI::worldMapUIManager);
    registry.Component<LevelUnlockedUI>("LevelUnlockedUI")
        .Field("worldMapUIManager", &LevelUnlockedUI::worldMapUIManager)
        .Field("timerFinishedUI", &LevelUnlockedUI::timerFinishedUI)
        .Field("timerNotFinishedUI", &LevelUnlockedUI::timerNotFinishedUI)
        .Field("dinoCageCount", &LevelUnlockedUI::dinoCageCount);
    using F = TimerFinishedUI;
    registry.Component<F>("TimerFinishedUI")
        .Field("levelUnlockedUI", &F::levelUnlockedUI)
        .Field("waitTime", &F::waitTime, {0, 3600})  // seconds before the plain button
        .Field("rvButton", &F::rvButton)
        .Field("notRVButton", &F::notRVButton)
        .Field("rvButtonCash", &F::rvButtonCash)
        .Field("notRVButtonCash", &F::notRVButtonCash)
        .Field("tutorialEvent", &F::tutorialEvent);
    engine::BindMethod<F>("TimerFinishedUI.RVButtonClick", &F::RVButtonClick);
    engine::BindMethod<F>("TimerFinishedUI.NotRVButtonClick", &F::NotRVButtonClick);
    registry.Component<TimerNotFinishedUI>("TimerNotFinishedUI")
        .Field("levelUnlockedUI", &TimerNotFinishedUI::levelUnlockedUI)
        .Field("timerCountText", &TimerNotFinishedUI::timerCountText);
    registry.Component<WorldMapView>("WorldMapView")
        .Field("animator", &WorldMapView::animator)
        .Field("viewPoints", &WorldMapView::viewPoints);
}

}  // namespace game
