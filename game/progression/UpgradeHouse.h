#pragma once
// UpgradeHouse: sells the keeper's five upgrades (team size, speed, taming
// damage, charming radius, carried stack) level by level, for cash or for a
// watched video. The house owns the levels, saves them with the park level
// and announces every bought level on UpgradeEvents; the keeper's parts
// raise their own values. On its first frame it replays the saved levels, as
// the level load has reset the keeper.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "game/park/TrackShop.h"
#include "game/progression/UpgradeTracks.h"

namespace game {

class UpgradeHouseUI;

class UpgradeHouse : public TrackShop {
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

    // The track indices, in the order of the record's fields.
    enum Track { Follower = 0, Speed = 1, Damage = 2, CharmingRadius = 3, StackCapacity = 4 };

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
    // State.
    engine::Ref<UpgradeHouseUI> houseUI;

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

    void UpdateUI() override;
    bool IsPanelOpen() const override;

    int Level(Track t) const { return LevelAt(t); }
    const UpgradeTrack& TrackOf(Track t) const { return TrackAt(t); }
    engine::Button* CashButton(Track t) const { return CashButtonAt(t); }
    engine::Button* RVButton(Track t) const { return RVButtonAt(t); }

    int TrackCount() const override { return 5; }
    engine::nrbf::Value CaptureState() override { return CaptureLevels<SaveData>(); }
    void RestoreState(const engine::nrbf::Value& state) override { RestoreLevels<SaveData>(state); }
    nlohmann::json Report() const { return ShopReport("video", "none"); }

    UpgradeHouse() = default;
    UpgradeHouse(const UpgradeHouse&) = default;
    ~UpgradeHouse() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "UpgradeHouse"; }

protected:
    Row RowAt(int track) override;
    void RaiseAt(int track, float amount) override;
    void Pay(int cost) override;
    TrackShopUI* Panel() const override;
    const char* RewardPlacement() const override;
    // A stack level the keeper's stack cannot hold is not sold.
    std::string WhyNotSold(int track) const override;

private:
    void Forget();

    bool firstFrameDone_ = false;
};

}  // namespace game
