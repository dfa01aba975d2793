#pragma once
// FeederBuildingUpgrades: the feeder building's upgrade station. Standing
// still on its ring opens its panel; the panel's buttons buy one level of a
// track with cash or, when the keeper cannot afford it, with a rewarded video.
// Every bought level is announced on the track's event (FeederUpgradeEvents)
// and the building and the workers change their own values. The levels are
// saved; on the first frame in a park level they are replayed on the events,
// hiring first, so the workers exist before their upgrades reach them.
//
// Until the first worker of a park level is hired with cash the panel offers
// only the hiring row.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/Binding.h"
#include "engine/content/TemplateRef.h"
#include "engine/event/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/park/FeederBuildingUI.h"
#include "game/park/FeederUpgradeTracks.h"
#include "game/park/TrackShop.h"
#include "game/player/StandStillRing.h"

namespace game {

class FeederBuilding;
class FeederBuildingUI;
class SaveableEntity;

class FeederBuildingUpgrades : public TrackShop {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "FeederBuildingUpgrades+SaveData";
        int32_t hireWorkerLevel = 0;
        int32_t workerSpeedLevel = 0;
        int32_t workerCapacityLevel = 0;
        int32_t foodProductionLevel = 0;
        int32_t foodCapacityLevel = 0;
        template <class F> void Fields(F& f) {
            f("hireWorkerLevel", hireWorkerLevel);
            f("workerSpeedLevel", workerSpeedLevel);
            f("workerCapacityLevel", workerCapacityLevel);
            f("foodProductionLevel", foodProductionLevel);
            f("foodCapacityLevel", foodCapacityLevel);
        }
    };

    // The track indices, in the order of the record's fields.
    enum Track { Hire = 0, WorkerSpeed = 1, WorkerCapacity = 2, FoodProduction = 3, FoodCapacity = 4 };

    static constexpr const char* Placement = "foodBuildingUpgradeRV";
    static constexpr const char* PurchaseTweenId = "upgradeHousePurchase";

    static FeederBuildingUpgrades* instance() { return instance_; }
    // Raised for every cash purchase with its cost.
    static inline engine::Event<int, FeederBuildingUpgrades*> OnPurchase;

    // Levels (saved).
    int hireWorkerLevel = 0, workerSpeedLevel = 0, workerCapacityLevel = 0, foodProductionLevel = 0,
        foodCapacityLevel = 0;

    // Authored.
    HireWorkerUpgrades hireWorkerUpgrades;
    WorkerSpeedUpgrades workerSpeedUpgrades;
    WorkerCapacityUpgrades workerCapacityUpgrades;
    FoodProductionUpgrades foodProductionUpgrades;
    FoodCapacityUpgrades foodCapacityUpgrades;
    engine::Ref<engine::Button> hireWorkerButton, hireWorkerRVButton, workerSpeedButton, workerSpeedRVButton,
        workerCapacityButton, workerCapacityRVButton, foodProductionButton, foodProductionRVButton,
        foodCapacityButton, foodCapacityRVButton, exitButton;
    engine::CallbackList workerHireTutorialAction;

    // State.
    engine::Ref<FeederBuildingUI> feederBuildingUI;

    int WorkerSpeedLevel() const { return workerSpeedLevel; }
    int WorkerCapacityLevel() const { return workerCapacityLevel; }
    const HireWorkerUpgrades& HireWorkerUpgradesTrack() const { return hireWorkerUpgrades; }

    // Cash purchases, bound to the panel's buttons.
    void HireWorkerButton() { BuyWithCash(Hire); }
    void WorkerSpeedButton() { BuyWithCash(WorkerSpeed); }
    void WorkerCapacityButton() { BuyWithCash(WorkerCapacity); }
    void FoodProductionButton() { BuyWithCash(FoodProduction); }
    void FoodCapacityButton() { BuyWithCash(FoodCapacity); }
    // Rewarded purchases.
    void HireWorkerRVButton() { BuyWithVideo(Hire); }
    void WorkerSpeedRVButton() { BuyWithVideo(WorkerSpeed); }
    void WorkerCapacityRVButton() { BuyWithVideo(WorkerCapacity); }
    void FoodProductionRVButton() { BuyWithVideo(FoodProduction); }
    void FoodCapacityRVButton() { BuyWithVideo(FoodCapacity); }

    void OpenUI() override;
    void UpdateUI() override;
    // Applies a watched video's reward to the track in rewardIndex.
    void ApplyReward() { TrackShop::ApplyReward(rewardIndex); }

    int Level(Track t) const { return LevelAt(t); }
    const UpgradeTrack& TrackOf(Track t) const { return TrackAt(t); }
    // "{level}_FEEDER_UPGRADE_OPEN" is 1: a worker of this park level was hired with cash.
    static bool HiringDone();

    int TrackCount() const override { return 5; }
    engine::nrbf::Value CaptureState() override { return CaptureLevels<SaveData>(); }
    void RestoreState(const engine::nrbf::Value& state) override { RestoreLevels<SaveData>(state); }
    nlohmann::json Report() const { return ShopReport("rv", nullptr); }

    ~FeederBuildingUpgrades() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "FeederBuildingUpgrades"; }

protected:
    Row RowAt(int track) override;
    void RaiseAt(int track, float amount) override;
    void Pay(int cost) override;
    TrackShopUI* Panel() const override;
    const char* RewardPlacement() const override { return Placement; }
    void LevelBought(int track, bool withCash) override;
    std::span<const int> ReplayOrder() const override;
    void RefreshForCash() override;

private:
    void Forget();
    void HideAllButHiring();

    bool hiringOnly_ = false;  // the open panel offers the hiring row alone

    static inline FeederBuildingUpgrades* instance_ = nullptr;
};

// The station's ring.
class FeederUpgradeTrigger : public StandStillRing {
public:
    engine::Ref<FeederBuildingUpgrades> feederBuildingUpgrades;  // authored
    StandStillStation* Station() const override { return feederBuildingUpgrades.Get(); }
    std::string TypeName() const override { return "FeederUpgradeTrigger"; }
};

}  // namespace game
