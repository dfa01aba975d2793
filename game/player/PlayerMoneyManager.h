#pragma once
// PlayerMoneyManager: the keeper's wallet at work. On the keeper's object it
// meets purchase spots (tagged "Purchasable") and coins (tagged "Money").
//
// Standing still on a spot pays it in growing steps, at most one every
// 0.05 s: the step grows by a factor chosen from the spot's price (1.1 up to
// 500, 1.2 up to 3000, 1.3 above), is capped by the cash and by what is left
// to pay, and is truncated to whole coins. Every second step a coin flies
// from the keeper to the spot. Walking over a coin sends it to the cash
// counter, which pays its value when it arrives.
//
// Whole prices (upgrades, levels) are taken at once and the counter runs
// down to the new cash over 0.5 s.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
}

namespace game {

class Coin;
class IPurchasable;
class PlayerMove;

class PlayerMoneyManager : public engine::Component {
public:
    static PlayerMoneyManager* Instance() { return instance_; }

    // Authored.
    engine::TemplateRef coinTemplate;  // the coin that flies to a spot

    // State.
    float lastVibrateTime = 0.0f;
    float lastTakeTime = 0.0f;
    float eachTakeCount = 1.0f;
    float moneySpeedFactor = 1.1f;
    engine::Ref<engine::Component> purchasable;  // the spot being paid (an IPurchasable)
    int totalSpendCount = 0;
    int openPrice = 0;

    static constexpr float TakeInterval = 0.05f;
    static constexpr float PickUpInterval = 0.1f;
    static constexpr float RunDownTime = 0.5f;
    static constexpr const char* UpgradeHouseTweenId = "upgradeHousePurchase";
    static constexpr const char* LevelTweenId = "levelPurchase";

    // The growth factor of the step size for a spot of this price.
    static float SpeedFactorFor(int cost);

    // One payment step of `count` on the current spot.
    void SpendMoney(int count);
    // Whole-price purchases; the raisers check the cash first and perform
    // their upgrade or unlock themselves. Too little cash changes nothing.
    void UpgradeHousePurchase(int cost);
    void FeederBuildingPurchase(int cost);
    void LevelPurchase(int cost);

    IPurchasable* Purchasable() const;
    nlohmann::json Report() const;
    nlohmann::json CoinsReport() const;

    PlayerMoneyManager() = default;
    PlayerMoneyManager(const PlayerMoneyManager&) = default;
    ~PlayerMoneyManager() override { OnDestroy(); }

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::string TypeName() const override { return "PlayerMoneyManager"; }

private:
    void EnterSpot(engine::Component& spot, IPurchasable& p);
    void PickUp(engine::Collider& coinCollider);
    void PickUp(Coin& coin);
    void PickUpPile(engine::Collider& area);
    void TakeWholePrice(int cost, const char* tweenId);
    bool KeeperMoving() const;
    bool StandsOn(const engine::Collider& spot) const;

    static PlayerMoneyManager* instance_;
};

}  // namespace game
