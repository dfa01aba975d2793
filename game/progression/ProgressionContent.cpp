#include "game/progression/ProgressionContent.h"

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "game/progression/PassiveIncomeData.h"
#include "game/progression/PassiveIncomeLevelManager.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/progression/PassiveIncomePopUp.h"
#include "game/progression/PopUpLevel.h"
#include "game/progression/PopUpTimerFinishedUI.h"
#include "game/progression/PopUpTimerNotFinishedUI.h"
#include "game/park/ParkContent.h"
#include "game/park/WorldLabel.h"
#include "game/player/PlayerContent.h"
#include "game/progression/RewardChest.h"
#include "game/progression/UpgradeHouse.h"
#include "game/progression/UpgradeHouseUI.h"

namespace game {

namespace {

void RegisterUpgradeHouse(engine::ComponentRegistry& registry) {
    RegisterUpgradeInfo(registry);
    RegisterUpgradeTrack<FollowerUpgrades>(registry, "FollowerUpgrades", {0, 100});            // followers per level
    RegisterUpgradeTrack<SpeedUpgrades>(registry, "SpeedUpgrades", {0, 20});                   // m/s added per level
    RegisterUpgradeTrack<DamageUpgrades>(registry, "DamageUpgrades", {0, 10'000});             // charm per hit added
    RegisterUpgradeTrack<CharmingRadiusUpgrades>(registry, "CharmingRadiusUpgrades", {0, 100}); // metres of view added
    RegisterUpgradeTrack<StackCapacityUpgrades>(registry, "StackCapacityUpgrades", {0, 100});  // slots per level
    using H = UpgradeHouse;
    registry.Component<H>("UpgradeHouse")
        .Field("circleAnimator", &H::circleAnimator)
        .Field("timeToOpenUI", &H::timeToOpenUI)
        .Field("followerUpgrades", &H::followerUpgrades)
        .Field("speedUpgrades", &H::speedUpgrades)
        .Field("damageUpgrades", &H::damageUpgrades)
        .Field("charmingRadiusUpgrades", &H::charmingRadiusUpgrades)
        .Field("stackCapacityUpgrades", &H::stackCapacityUpgrades)
        .Field("followerButton", &H::followerButton)
        .Field("followerRVButton", &H::followerRVButton)
        .Field("speedButton", &H::speedButton)
        .Field("speedRVButton", &H::speedRVButton)
        .Field("damageButton", &H::damageButton)
        .Field("damageRVButton", &H::damageRVButton)
        .Field("charmingRadiusButton", &H::charmingRadiusButton)
        .Field("charmingRadiusRVButton", &H::charmingRadiusRVButton)
        .Field("stackCapacityButton", &H::stackCapacityButton)
        .Field("stackCapacityRVButton", &H::stackCapacityRVButton)
        .Field("uiConfetti", &H::uiConfetti);
    using U = UpgradeHouseUI;
    registry.Component<U>("UpgradeHouseUI")
        .Field("upgradeHouse", &U::upgradeHouse)
        .Field("teamSizeCash", &U::teamSizeCash)
        .Field("speedCash", &U::speedCash)
        .Field("charmCash", &U::charmCash)
        .Field("charmingRadiusCash", &U::charmingRadiusCash)
        .Field("stackCapacityCash", &U::stackCapacityCash)
        .Field("teamSizeRVCash", &U::teamSizeRVCash)
        .Field("speedRVCash", &U::speedRVCash)
        .Field("charmRVCash", &U::charmRVCash)
        .Field("charmingRadiusRVCash", &U::charmingRadiusRVCash)
        .Field("stackCapacityRVCash", &U::stackCapacityRVCash);
    engine::BindMethod<H>("UpgradeHouse.FollowerUpgradeButton", &H::FollowerUpgradeButton);
    engine::BindMethod<H>("UpgradeHouse.SpeedUpgradeButton", &H::SpeedUpgradeButton);
    engine::BindMethod<H>("UpgradeHouse.DamageUpgradeButton", &H::DamageUpgradeButton);
    engine::BindMethod<H>("UpgradeHouse.CharmingRadiusUpgradeButton", &H::CharmingRadiusUpgradeButton);
    engine::BindMethod<H>("UpgradeHouse.StackCapacityUpgradeButton", &H::StackCapacityUpgradeButton);
    engine::BindMethod<H>("UpgradeHouse.FollowerUpgradeRVButton", &H::FollowerUpgradeRVButton);
    engine::BindMethod<H>("UpgradeHouse.SpeedUpgradeRVButton", &H::SpeedUpgradeRVButton);
    engine::BindMethod<H>("UpgradeHouse.DamageUpgradeRVButton", &H::DamageUpgradeRVButton);
    engine::BindMethod<H>("UpgradeHouse.CharmingRadiusRVButton", &H::CharmingRadiusRVButton);
    engine::BindMethod<H>("UpgradeHouse.StackCapacityRVButton", &H::StackCapacityRVButton);
    engine::BindMethod<U>("UpgradeHouseUI.Close", &U::Close);
}

}  // namespace

void RegisterProgressionContent(engine::ComponentRegistry& registry) {
    if (registry.Find("PassiveIncomeLevelManager")) return;
    registry.Component<PassiveIncomeLevelManager>("PassiveIncomeLevelManager")
        .Field("baseValue", &PassiveIncomeLevelManager::baseValue, {0, 1'000'000});  // coins per 30-minute period
    registry.Component<PassiveIncomeData>("PassiveIncomeData");
    registry.Component<PassiveIncomeTimerManager>("PassiveIncomeTimerManager");

    registry.Component<PopUpLevel>("PopUpLevel");
    registry.Component<PassiveIncomePopUp>("PassiveIncomePopUp").Field("levelParent", &PassiveIncomePopUp::levelParent);
    registry.Component<PopUpTimerFinishedUI>("PopUpTimerFinishedUI")
        .Field("waitTime", &PopUpTimerFinishedUI::waitTime, {0, 3600})  // seconds before the plain button
        .Field("rvButton", &PopUpTimerFinishedUI::rvButton)
        .Field("notRVButton", &PopUpTimerFinishedUI::notRVButton)
        .Field("rvButtonCash", &PopUpTimerFinishedUI::rvButtonCash)
        .Field("notRVButtonCash", &PopUpTimerFinishedUI::notRVButtonCash);
    registry.Component<PopUpTimerNotFinishedUI>("PopUpTimerNotFinishedUI")
        .Field("timerCountText", &PopUpTimerNotFinishedUI::timerCountText);
    engine::BindMethod<PopUpTimerFinishedUI>("PopUpTimerFinishedUI.RVButtonClick", &PopUpTimerFinishedUI::RVButtonClick);
    engine::BindMethod<PopUpTimerFinishedUI>("PopUpTimerFinishedUI.NotRVButtonClick", &PopUpTimerFinishedUI::NotRVButtonClick);
    engine::BindMethod<PassiveIncomePopUp>("PassiveIncomePopUp.Close", &PassiveIncomePopUp::Close);
    RegisterUpgradeHouse(registry);

    using C = RewardChest;
    registry.Component<C>("RewardChest")
        .Field("rewardAmount", &C::rewardAmount, {0, 1'000'000})  // coins
        .Field("maxWaitTime", &C::maxWaitTime, {0, 86'400})      // seconds the offer stays open, up to a day
        .Field("isRespawnable", &C::isRespawnable)
        .Field("respawnTime", &C::respawnTime, {0, 31'536'000})  // wall-clock seconds, up to a year
        .Field("shouldStopAfterWatchedAD", &C::shouldStopAfterWatchedAD)
        .Field("timer", &C::timer)
        .Field("respawnTimer", &C::respawnTimer)
        .Field("worldLabel", &C::worldLabel)
        .Field("amountTMP", &C::amountTMP)
        .Field("timerCountText", &C::timerCountText)
        .Field("openCloseObjects", &C::openCloseObjects)
        .Field("col", &C::col);
    engine::BindMethod<C>("RewardChest.RVButtonClick", &C::RVButtonClick);
}

}  // namespace game
