#include "game/park/ParkContent.h"

#include <stdexcept>
#include <string>

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "game/park/Building.h"
#include "game/park/EnclosureFeed.h"
#include "game/park/FeedWorker.h"
#include "game/park/WorkerManager.h"
#include "game/park/FeederBuilding.h"
#include "game/park/FeederBuildingUI.h"
#include "game/park/FeederBuildingUpgrades.h"
#include "game/park/FeederFoodTrigger.h"
#include "game/park/FeederManager.h"
#include "game/park/DestroyObjectOnPurchase.h"
#include "game/park/DisableCollider.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureLevelUpUI.h"
#include "game/park/EnclosureManager.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/EnclosureUI.h"
#include "game/park/Visitor.h"
#include "game/park/VisitorManager.h"
#include "game/park/VisitorMotion.h"
#include "game/park/PathManager.h"
#include "game/park/PriorityManager.h"
#include "game/park/SpawnWait.h"
#include "game/park/PaidFill.h"
#include "game/park/TilePurchase.h"
#include "game/park/VisitorPath.h"
#include "game/park/WorldLabel.h"
#include "game/park/EnclosureDataManager.h"
#include "game/park/EnclosurePurchaseDataSO.h"

namespace game {
namespace {

void RegisterFeederUpgrades(engine::ComponentRegistry& registry) {
    RegisterUpgradeTrack<HireWorkerUpgrades>(registry, "HireWorkerUpgrades", {0, 10});          // workers hired per level
    RegisterUpgradeTrack<WorkerSpeedUpgrades>(registry, "WorkerSpeedUpgrades", {0, 20});        // m/s added per level
    RegisterUpgradeTrack<WorkerCapacityUpgrades>(registry, "WorkerCapacityUpgrades", {0, 100}); // slots per level
    RegisterUpgradeTrack<FoodProductionUpgrades>(registry, "FoodProductionUpgrades", {0, 60});  // seconds off the cooldown
    RegisterUpgradeTrack<FoodCapacityUpgrades>(registry, "FoodCapacityUpgrades", {0, 100});     // slots per level
    using U = FeederBuildingUpgrades;
    registry.Component<U>("FeederBuildingUpgrades")
        .Inherit<StandStillStation>()
        .Field("hireWorkerUpgrades", &U::hireWorkerUpgrades)
        .Field("workerSpeedUpgrades", &U::workerSpeedUpgrades)
        .Field("workerCapacityUpgrades", &U::workerCapacityUpgrades)
        .Field("foodProductionUpgrades", &U::foodProductionUpgrades)
        .Field("foodCapacityUpgrades", &U::foodCapacityUpgrades)
        .Field("hireWorkerButton", &U::hireWorkerButton)
        .Field("hireWorkerRVButton", &U::hireWorkerRVButton)
        .Field("workerSpeedButton", &U::workerSpeedButton)
        .Field("workerSpeedRVButton", &U::workerSpeedRVButton)
        .Field("workerCapacityButton", &U::workerCapacityButton)
        .Field("workerCapacityRVButton", &U::workerCapacityRVButton)
        .Field("foodProductionButton", &U::foodProductionButton)
        .Field("foodProductionRVButton", &U::foodProductionRVButton)
        .Field("foodCapacityButton", &U::foodCapacityButton)
        .Field("foodCapacityRVButton", &U::foodCapacityRVButton)
        .Field("exitButton", &U::exitButton)
        .Field("uiConfetti", &U::uiConfetti)
        .Field("workerHireTutorialAction", &U::workerHireTutorialAction);
    registry.Component<FeederUpgradeTrigger>("FeederUpgradeTrigger")
        .Field("feederBuildingUpgrades", &FeederUpgradeTrigger::feederBuildingUpgrades);
    using UI = FeederBuildingUI;
    registry.Component<UI>("FeederBuildingUI")
        .Field("feederBuildingUpgrades", &UI::feederBuildingUpgrades)
        .Field("hireWorkerCash", &UI::hireWorkerCash)
        .Field("workerSpeedCash", &UI::workerSpeedCash)
        .Field("workerCapacityCash", &UI::workerCapacityCash)
        .Field("foodProductionCash", &UI::foodProductionCash)
        .Field("foodCapacityCash", &UI::foodCapacityCash)
        .Field("hireWorkerRVCash", &UI::hireWorkerRVCash)
        .Field("workerSpeedRVCash", &UI::workerSpeedRVCash)
        .Field("workerCapacityRVCash", &UI::workerCapacityRVCash)
        .Field("foodProductionRVCash", &UI::foodProductionRVCash)
        .Field("foodCapacityRVCash", &UI::foodCapacityRVCash);
    engine::BindMethod<U>("FeederBuildingUpgrades.HireWorkerButton", &U::HireWorkerButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.WorkerSpeedButton", &U::WorkerSpeedButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.WorkerCapacityButton", &U::WorkerCapacityButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.FoodProductionButton", &U::FoodProductionButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.FoodCapacityButton", &U::FoodCapacityButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.HireWorkerRVButton", &U::HireWorkerRVButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.WorkerSpeedRVButton", &U::WorkerSpeedRVButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.WorkerCapacityRVButton", &U::WorkerCapacityRVButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.FoodProductionRVButton", &U::FoodProductionRVButton);
    engine::BindMethod<U>("FeederBuildingUpgrades.FoodCapacityRVButton", &U::FoodCapacityRVButton);
    engine::BindMethod<UI>("FeederBuildingUI.CloseUI", &UI::CloseUI);
}

void RegisterPurchases(engine::ComponentRegistry& registry) {
    registry.Record<PurchaseSpot>("PurchaseSpot")
        .Field("cost", &PurchaseSpot::cost, {1, 1'000'000'000})  // coins; a spot for nothing could never be paid
        .Field("onPurchaseComplete", &PurchaseSpot::onPurchaseComplete)
        .Field("priorityOrder", &PurchaseSpot::priorityOrder, {0, 1000})  // the group, an index of the priority list
        .Field("isSkipPriority", &PurchaseSpot::isSkipPriority)
        .Field("willMakeCinematic", &PurchaseSpot::willMakeCinematic)
        .Field("UIHolder", &PurchaseSpot::UIHolder)
        .Field("mapPrio", &PurchaseSpot::mapPrio)
        .Field("coinText", &PurchaseSpot::coinText)
        .Field("triggerCollider", &PurchaseSpot::triggerCollider)
        .Field("squareImage", &PurchaseSpot::squareImage);
    registry.Component<PaidFill>("PaidFill").Field("fill", &PaidFill::fill);
    registry.Component<TilePurchase>("TilePurchase")
        .Inherit<PurchaseSpot>()
        .Field("justForCollider", &TilePurchase::justForCollider)
        .Field("tileToUnlock", &TilePurchase::tileToUnlock)
        .Field("disableObjectList", &TilePurchase::disableObjectList)
        .Field("disableObjectDelay", &TilePurchase::disableObjectDelay, {0, 3600})  // seconds
        .Field("wallCollider", &TilePurchase::wallCollider)
        .Field("confetti", &TilePurchase::confetti)
        .Field("isTutorialTile", &TilePurchase::isTutorialTile);
    registry.Component<EnclosurePurchase>("EnclosurePurchase")
        .Inherit<PurchaseSpot>()
        .Field("enclosureToUnlock", &EnclosurePurchase::enclosureToUnlock);

    registry.Component<SpawnWait>("SpawnWait")
        .Field("waitThisTilePurchase", &SpawnWait::waitThisTilePurchase)
        .Field("waitThisEnclosurePurchase", &SpawnWait::waitThisEnclosurePurchase);
    registry.Component<DestroyObjectOnPurchase>("DestroyObjectOnPurchase")
        .Field("dissolveTime", &DestroyObjectOnPurchase::dissolveTime, {0, 3600})  // seconds
        .Field("onPurchaseTile", &DestroyObjectOnPurchase::onPurchaseTile)
        .Field("onPurchaseEnclosure", &DestroyObjectOnPurchase::onPurchaseEnclosure)
        .Field("particle", &DestroyObjectOnPurchase::particle);
    registry.Component<DisableCollider>("DisableCollider").Field("onPurchaseThis", &DisableCollider::onPurchaseThis);

    registry.Component<VisitorPath>("VisitorPath").Field("isThereEnclosure", &VisitorPath::isThereEnclosure);
    registry.Record<PathUnlock>("PathUnlock")
        .Field("paths", &PathUnlock::paths)
        .Field("onThisTilePurchase", &PathUnlock::onThisTilePurchase)
        .Field("onThisEnclosurePurchase", &PathUnlock::onThisEnclosurePurchase);
    registry.Component<PathManager>("PathManager").Field("pathUnlocks", &PathManager::pathUnlocks);
    // Spots counted per group: authored as 0s, one entry per group.
    registry.Component<PriorityManager>("PriorityManager").Field("priortyList", &PriorityManager::priortyList, {0, 1'000'000});
    registry.Component<WorldLabel>("WorldLabel")
        .Field("startHidden", &WorldLabel::startHidden)
        .Field("minScale", &WorldLabel::minScale)
        .Field("maxScale", &WorldLabel::maxScale);
    registry.Component<Building>("Building").Field("label", &Building::label);

    registry.Component<FeederManager>("FeederManager");
    registry.Component<FeederBuilding>("FeederBuilding")
        .Field("meatObject", &FeederBuilding::meatObject)
        .Field("createCooldown", &FeederBuilding::createCooldown, {0, 3600})  // seconds between pieces
        .Field("aiTargetPoint", &FeederBuilding::aiTargetPoint)
        .Field("workerTemplate", &FeederBuilding::workerTemplate)
        .Field("workerInstantiatePoint", &FeederBuilding::workerInstantiatePoint)
        .Field("tutorialAction", &FeederBuilding::tutorialAction);
    registry.Component<FeederFoodTrigger>("FeederFoodTrigger").Field("feederBuilding", &FeederFoodTrigger::feederBuilding);
    RegisterFeederUpgrades(registry);
    registry.Component<EnclosureFeed>("EnclosureFeed")
        .Field("meatObject", &EnclosureFeed::meatObject)
        .Field("aiTargetPoint", &EnclosureFeed::aiTargetPoint)
        .Field("maxFood", &EnclosureFeed::maxFood, {0, 10'000})  // pieces
        .Field("secondsToConsumeFood", &EnclosureFeed::secondsToConsumeFood, {0, 31'536'000})  // up to a year
        // The pile is laid out in columns of it.
        .Field("visuallyShownCount", &EnclosureFeed::visuallyShownCount, {1, 10'000})
        .Field("tutorialAction", &EnclosureFeed::tutorialAction);
    registry.Component<WorkerManager>("WorkerManager");
    registry.Component<FeedWorker>("FeedWorker").Field("workerAnimator", &FeedWorker::workerAnimator);

    engine::BindMethod<TilePurchase>("TilePurchase.Purchase", &TilePurchase::Purchase);
    engine::BindMethod<TilePurchase>("TilePurchase.FlashRed", &TilePurchase::FlashRed);
    engine::BindMethod<TilePurchase>("TilePurchase.UnlockInterrupt", &TilePurchase::UnlockInterrupt);
    engine::BindMethod<EnclosurePurchase>("EnclosurePurchase.WorkerHiringTutorialStart", &EnclosurePurchase::WorkerHiringTutorialStart);
    engine::BindMethod<WorldLabel>("WorldLabel.PopUp", &WorldLabel::PopUp);
    engine::BindMethod<WorldLabel>("WorldLabel.PopDown", &WorldLabel::PopDown);
    engine::BindMethod<Building>("Building.ApproachBuilding", &Building::ApproachBuilding);
    engine::BindMethod<Building>("Building.LeaveBuilding", &Building::LeaveBuilding);
}

void RegisterEnclosures(engine::ComponentRegistry& registry) {
    registry.Component<Enclosure>("Enclosure")
        .Field("dinosaurType", &Enclosure::dinosaurType)
        .Field("cashReward", &Enclosure::cashReward, {0, 1'000'000})  // coins per visitor at level 0
        .Field("visuallyShownDinoCount", &Enclosure::visuallyShownDinoCount, {0, 100})  // dinosaurs
        .Field("dinoLevels", &Enclosure::dinoLevels, {1, 1'000'000})  // dinosaurs delivered per threshold
        .Field("levelUpMultiplier", &Enclosure::levelUpMultiplier, {0, 1'000'000})  // coins added to cashReward
        .Field("levelUpBonus", &Enclosure::levelUpBonus, {0, 10'000'000})  // coins paid once per level-up
        .Field("passiveIncome", &Enclosure::passiveIncome, {0, 10'000})  // coins per minute per level
        .Field("enclosureWanderRadius", &Enclosure::enclosureWanderRadius, {0, 1000})  // metres
        .Field("goToPoint", &Enclosure::goToPoint)
        .Field("moneyInstantiatePoint", &Enclosure::moneyInstantiatePoint)
        .Field("enclosureUI", &Enclosure::enclosureUI)
        .Field("cageLevelUp", &Enclosure::cageLevelUp)
        .Field("dinosaurTemplate", &Enclosure::dinosaurTemplate)
        .Field("coinTemplate", &Enclosure::coinTemplate)
        .Field("upgradeModels", &Enclosure::upgradeModels)
        .Field("maxXYZ", &Enclosure::maxXYZ, {0, 100})  // coins along x, y and z
        .Field("distanceBetweenProducts", &Enclosure::distanceBetweenProducts, {-100, 100})  // metres
        .Field("waitTimeBetweenDinos", &Enclosure::waitTimeBetweenDinos, {0, 3600})  // seconds
        .Field("queueParent", &Enclosure::queueParent)
        .Field("navmeshObstacles", &Enclosure::navmeshObstacles)
        .Field("tutorialAction", &Enclosure::tutorialAction)
        .Field("foodStack", &Enclosure::foodStack)
        .Check([](const Enclosure& e) { return e.AuthoringProblems(); });
    registry.Component<EnclosureManager>("EnclosureManager");
    registry.Component<EnclosureUI>("EnclosureUI")
        .Field("levelText", &EnclosureUI::levelText)
        .Field("countText", &EnclosureUI::countText)
        .Field("foodText", &EnclosureUI::foodText)
        .Field("levelBar", &EnclosureUI::levelBar)
        .Field("foodBar", &EnclosureUI::foodBar);
    registry.Component<EnclosureLevelUpUI>("EnclosureLevelUpUI")
        .Field("infoTMP", &EnclosureLevelUpUI::infoTMP)
        .Field("levelTMP", &EnclosureLevelUpUI::levelTMP)
        .Field("dinoNameTMP", &EnclosureLevelUpUI::dinoNameTMP)
        .Field("buttonText", &EnclosureLevelUpUI::buttonText)
        .Field("claimRewardButton", &EnclosureLevelUpUI::claimRewardButton)
        .Field("dinoImage", &EnclosureLevelUpUI::dinoImage)
        .Field("backgroundImage", &EnclosureLevelUpUI::backgroundImage)
        .Field("wordLabel", &EnclosureLevelUpUI::wordLabel)
        .Sprite("newDino", &EnclosureLevelUpUI::newDino)
        .Sprite("levelUp", &EnclosureLevelUpUI::levelUp)
        .Field("workerHireTutorialEventAction", &EnclosureLevelUpUI::workerHireTutorialEventAction)
        .Field("collectionCardAction", &EnclosureLevelUpUI::collectionCardAction);

    engine::BindMethod<Enclosure>("Enclosure.ProgressTutorial", &Enclosure::ProgressTutorial);
    engine::BindMethod<Enclosure>("Enclosure.ArrayResize", &Enclosure::ArrayResize);
    engine::BindMethod<Enclosure>("Enclosure.MakeDinosaursSleep", &Enclosure::MakeDinosaursSleep);
    engine::BindMethod<EnclosureLevelUpUI>("EnclosureLevelUpUI.ClaimRewardButton", &EnclosureLevelUpUI::ClaimRewardButton);
    engine::BindMethod<EnclosureLevelUpUI>("EnclosureLevelUpUI.TurnOff", &EnclosureLevelUpUI::TurnOff);
}

void RegisterVisitors(engine::ComponentRegistry& registry) {
    registry.Component<VisitorManager>("VisitorManager")
        .Field("pooledObjects", &VisitorManager::pooledObjects, {0, 1000})  // visitors made at start
        .Field("maxVisitorCount", &VisitorManager::maxVisitorCount, {0, 1000})
        .Field("everyXDinoCatch", &VisitorManager::everyXDinoCatch, {1, 1000})  // deliveries per extra visitor
        .Field("visitorTemplates", &VisitorManager::visitorTemplates)
        .Field("timeBetweenVisits", &VisitorManager::timeBetweenVisits, {0, 3600})  // seconds
        .Field("entrancePoints", &VisitorManager::entrancePoints)
        .Field("patrolPointsParent", &VisitorManager::patrolPointsParent);
    registry.Component<Visitor>("Visitor")
        .Field("maxWaitTime", &Visitor::maxWaitTime, {0, 3600})                        // seconds
        .Field("timeBetweenMoneySpawns", &Visitor::timeBetweenMoneySpawns, {0, 3600})  // seconds
        .Field("cashTemplate", &Visitor::cashTemplate)
        .Field("sadParticle", &Visitor::sadParticle)
        .Field("foodBuildingTutorialAction", &Visitor::foodBuildingTutorialAction)
        .Field("agent", &Visitor::agent)
        .Field("anim", &Visitor::anim);
    registry.Component<VisitorMotion>("VisitorMotion")
        .Field("anim", &VisitorMotion::anim)
        .Field("body", &VisitorMotion::body)
        .Field("armL", &VisitorMotion::armL)
        .Field("armR", &VisitorMotion::armR)
        .Field("stepRate", &VisitorMotion::stepRate)
        .Field("bobHeight", &VisitorMotion::bobHeight)
        .Field("armSwing", &VisitorMotion::armSwing)
        .Field("clapRate", &VisitorMotion::clapRate);
}

}  // namespace

// The helpers above sit in an unnamed namespace and cannot be called from another source file, so
// their registrations happen only through this function and behind its check.
void RegisterParkContent(engine::ComponentRegistry& registry) {
    // EnclosureDataManager stands for the whole set: if it is known, an earlier call has
    // registered the park and this one returns. The text must match the name used in the
    // registration below; if only one of them changed, a second call would register everything
    // again.
    if (registry.Find("EnclosureDataManager")) return;

    // The entry record comes first, then the asset with the list of entries, then the component
    // with the purchaseData field.
    registry.Record<EnclosurePurchaseData>("EnclosurePurchaseData")
        .Field("type", &EnclosurePurchaseData::type)
        .Field("isPurchased", &EnclosurePurchaseData::isPurchased);
    registry.Asset<EnclosurePurchaseDataSO>("EnclosurePurchaseDataSO")
        .Field("enclosurePurchaseDatas", &EnclosurePurchaseDataSO::enclosurePurchaseDatas);
    registry.Component<EnclosureDataManager>("EnclosureDataManager").Field("purchaseData", &EnclosureDataManager::purchaseData);
    RegisterPurchases(registry);
    RegisterEnclosures(registry);
    RegisterVisitors(registry);
}

}  // namespace game
