#pragma once
// Coin: a coin object in the park. Coins lie on enclosure piles or spring out
// of landmarks, fly to the cash counter when the keeper walks over them (and
// pay their value on arrival), or fly from the keeper to a purchase spot as
// the visible part of a payment (the money is already taken then).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

class ICoinPile;

class Coin : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Collider> triggerCollider;  // the pick-up volume; off while flying
    int rewardAmount = 0;
    float jumpPower = 1.0f;  // the jump into a pile
    int numOfJumps = 1;
    float duration = 0.5f;

    // The pile the coin lies on (a component implementing ICoinPile), if any,
    // and its place there.
    engine::Ref<engine::Component> enclosure;
    int enclosurePos = -1;
    // The coin's pick-up record (an ISavedCoin on the same object), taken when
    // the coin is created; only the starting coins carry one.
    engine::Ref<engine::Component> tutorialMoney;

    static constexpr float EarnTime = 0.75f;
    static constexpr float SpendTime = 0.75f;
    static constexpr float SpendJumpPower = 2.5f;
    static constexpr float FountainTime = 2.0f;
    static constexpr float FountainHeight = 2.0f;

    // Thrown into the enclosure's coin pile.
    void Init(int reward, engine::Component* pile);
    // Flies onto the point it is parented to (the camera's coin point) and
    // pays `amount` when it arrives.
    void EarnMoney(int amount);
    // Flies from the keeper to a purchase spot and shows the spot's remaining
    // price when it lands; a spot gone meanwhile is left alone.
    void SpendMoney(const glm::vec3& whereTo, int amount, engine::Ref<engine::Component> purchasable);
    // Springs out of a landmark onto the ground around it.
    void DoFountain();
    // Is flung out of a waterfall ahead of `direction`.
    void Splatter(const engine::Transform& direction);
    // Frees the coin's place on its pile (when picked up).
    void LeavePile();

    bool IsFlying() const { return flying_; }
    static const std::vector<Coin*>& All();

    Coin() = default;
    Coin(const Coin& other);
    ~Coin() override;
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Coin"; }

private:
    void SetTrigger(bool on);
    void FlyArc(const glm::vec3& target);
    ICoinPile* Pile() const;
    void Unregister();
    void Arrived();

    // The pile the coin was picked up from while its value is on its way.
    engine::Ref<engine::Component> paysFrom_;
    bool flying_ = false;
    bool paid_ = false;
    bool registered_ = false;
};

}  // namespace game
