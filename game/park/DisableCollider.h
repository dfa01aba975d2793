#pragma once
// DisableCollider: switches one collision volume off (its own or the first
// below it) when a given tile is bought.
#include <string>

#include "engine/scene/Component.h"
#include "game/park/TilePurchase.h"

namespace game {

class DisableCollider : public engine::Component {
public:
    engine::Ref<TilePurchase> onPurchaseThis;  // authored

    static constexpr float RecheckDelay = 1.0f;

    DisableCollider() = default;
    DisableCollider(const DisableCollider& other) : engine::Component(other), onPurchaseThis(other.onPurchaseThis) {}
    ~DisableCollider() override { Unsubscribe(); }
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "DisableCollider"; }

private:
    void SwitchOff();
    void OnTile(TilePurchase* p);
    void Unsubscribe();
    bool subscribed_ = false;
};

}  // namespace game
