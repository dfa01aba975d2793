#pragma once
// UpgradeHouse: sells the keeper's five upgrades (team size, speed, taming
// damage, charming radius, carried stack) level by level, for cash or for a
// watched video. The house owns the levels, saves them with the park level
// and announces every bought level on UpgradeEvents; the keeper's parts
// raise their own values. On its first frame it replays the saved levels, as
// the level load has reset the keeper.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/event/Event.h"
#include "engine/serial/RecordCodec.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"
#include "game/player/StandStillStation.h"
#include "game/progression/UpgradeTracks.h"

namespace game {

class UpgradeHouseUI;

class UpgradeHouse : public StandStillStation, public ISaveable {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "UpgradeHouse+SaveData";
        int32_t followerLevel = 0;
        int32_t speedLevel = 0;
        int32_t damageLevel = 0;
        int32_t charmingRadiusLevel = 0;
        int32_t stackCapacityLevel = 0;
        template <class F> void Fields(F& f) {
            f("followerLevel", followerLevel);
            f("speedLevel", speedLevel);
            f("damageLevel", damageLevel);
            f("charmingRadiusLevel", charmingRadiusLevel);
            f("stackCapacityLevel", stackCapacityLevel);
        }
    };

    enum Track { Follower = 0, Speed = 1, Damage = 2, CharmingRadius = 3, StackCapacity = 4 };
    static constexpr float ButtonCoolDown = 0.5f;

    static UpgradeHouse* instance();
    // A cash purchase: its cost and the house.
    static engine::Event<int, UpgradeHouse*>& OnPurchase();

    // Levels (state, saved).
    int followerLevel = 0, speedLevel = 0, damageLevel = 0, charmingRadiusLevel = 0, stackCapacityLevel = 0;
    // Authored.
    FollowerUpgrades followerUpgrades;
    SpeedUpgrades speedUpgrades;
    DamageUpgrades damageUpgrades;
    CharmingRadiusUpgrades charmingRadiusUpgrades;
    StackCapacityUpgrades stackCapacityUpgrades;
    engine::Ref<engine::Button> followerButton, followerRVButton, speedButton, speedRVButton, damageButton,
        damageRVButton, charmingRadiusButton, charmingRadiusRVButton, stackCapacityButton, stackCapacityRVButton;
    engine::TemplateRef uiConfetti;
    // State.
    engine::Ref<UpgradeHouseUI> houseUI;
    engine::Ref<SaveableEntity> saveableEntity;
    bool shouldInstantiateParticle = false;
    int rewardIndex = -1;

    void FollowerUpgradeButton() { BuyWithCash(Follower); }
    void SpeedUpgradeButton() { BuyWithCash(Speed); }
    void DamageUpgradeButton() { BuyWithCash(Damage); }
    void CharmingRadiusUpgradeButton() { BuyWithCash(CharmingRadius); }
    void StackCapacityUpgradeButton() { BuyWithCash(StackCapacity); }
    void FollowerUpgradeRVButton() { BuyWithVideo(Follower); }
    void SpeedUpgradeRVButton() { BuyWithVideo(Speed); }
    void DamageUpgradeRVButton() { BuyWithVideo(Damage); }
    void CharmingRadiusRVButton() { BuyWithVideo(CharmingRadius); }
    void StackCapacityRVButton() { BuyWithVideo(StackCapacity); }

    void UpdateUI();
    bool IsPanelOpen() const override;
    void OpenUI() override;

    int Level(Track t) const;
    const UpgradeTrack& TrackOf(Track t) const;
    engine::Button* CashButton(Track t) const;
    engine::Button* RVButton(Track t) const;

    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;
    nlohmann::json Report() const;

    UpgradeHouse() = default;
    UpgradeHouse(const UpgradeHouse&) = default;
    ~UpgradeHouse() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "UpgradeHouse"; }

private:
    void BuyWithCash(Track t);
    void BuyWithVideo(Track t);
    // Raises the level's event, shows the confetti and counts the level.
    void Apply(Track t);
    void Raise(Track t, float amount);
    int& LevelRef(Track t);
    // A stack level the keeper's stack cannot hold is not sold.
    bool StackCanGrow(Track t) const;
    void ClampLevels();
    void Forget();
    engine::Routine CoolDown(engine::Ref<engine::Button> button);

    bool captured_ = false;
    bool firstFrameDone_ = false;
};

}  // namespace game
