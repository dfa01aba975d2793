/*
 * Switches a collider off once its tile is bought: OnEnable checks at once or again after
 * RecheckDelay, and the purchase event covers later purchases.
 */
#include "game/park/DisableCollider.h"

#include "engine/physics/Collider.h"
#include "game/park/TilePurchase.h"

namespace game {

void DisableCollider::OnEnable() {
    if (onPurchaseThis && onPurchaseThis->IsPurchased())
        SwitchOff();
    else
        Invoke(RecheckDelay, [this] {
            if (onPurchaseThis && onPurchaseThis->IsPurchased()) SwitchOff();
        });
    if (subscribed_) return;
    subscribed_ = true;
    TilePurchase::OnPurchase.Add(this, &DisableCollider::OnTile);
}

void DisableCollider::OnDisable() { Unsubscribe(); }

void DisableCollider::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    TilePurchase::OnPurchase.Remove(this, &DisableCollider::OnTile);
}

void DisableCollider::OnTile(TilePurchase* p) {
    if (p && onPurchaseThis.Get() == p) SwitchOff();
}

// The delayed check and the event may both get here for one tile; disabling the collider a second
// time changes nothing, so no flag is kept.
void DisableCollider::SwitchOff() {
    auto* c = GetComponent<engine::Collider>();
    if (!c) c = GetComponentInChildren<engine::Collider>(true);
    if (c) c->SetEnabled(false);
}

}  // namespace game
