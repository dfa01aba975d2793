/*
 * Hides the component-bearing objects below its own object on waking and shows them a short delay
 * after the awaited purchase is done. The purchase is noticed in two ways: by asking its state on
 * enable and, if it was not done, once more after RecheckDelay, or through the static purchase
 * events, whose handlers ignore any other spot. Both ways end in Unlock, which collects the
 * objects afresh instead of keeping the list made on waking.
 */
#include "game/park/SpawnWait.h"

#include <functional>

#include "engine/scene/Transform.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/TilePurchase.h"

namespace game {

namespace {
bool CarriesComponent(const engine::GameObject& o) {
    for (auto& c : o.components())
        if (!dynamic_cast<const engine::Transform*>(c.get())) return true;
    return false;
}
}  // namespace

// The walk continues below a child that is left out, so a node with only a Transform stays active
// while its descendants are still found.
std::vector<engine::Ref<engine::GameObject>> SpawnWait::Held(bool withSelf) const {
    std::vector<engine::Ref<engine::GameObject>> out;
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        for (auto& child : o.children()) {
            if (CarriesComponent(*child)) out.emplace_back(child.get());
            walk(*child);
        }
    };
    if (withSelf) out.emplace_back(&gameObject());
    walk(gameObject());
    return out;
}

void SpawnWait::Awake() {
    for (auto& o : Held(false)) o->SetActive(false);
}

bool SpawnWait::AwaitedPurchaseDone() const {
    if (waitThisTilePurchase) return waitThisTilePurchase->IsPurchased();
    if (waitThisEnclosurePurchase) return waitThisEnclosurePurchase->IsPurchased();
    return false;
}

void SpawnWait::OnEnable() {
    if (AwaitedPurchaseDone())
        Unlock();
    else
        Invoke(RecheckDelay, [this] {
            if (AwaitedPurchaseDone()) Unlock();
        });
    if (subscribed_) return;
    subscribed_ = true;
    if (waitThisTilePurchase) TilePurchase::OnPurchase.Add(this, &SpawnWait::OnTile);
    if (waitThisEnclosurePurchase) EnclosurePurchase::OnPurchase.Add(this, &SpawnWait::OnEnclosure);
}

void SpawnWait::OnDisable() { Unsubscribe(); }

void SpawnWait::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    TilePurchase::OnPurchase.Remove(this, &SpawnWait::OnTile);
    EnclosurePurchase::OnPurchase.Remove(this, &SpawnWait::OnEnclosure);
}

void SpawnWait::OnTile(TilePurchase* p) {
    if (p && waitThisTilePurchase.Get() == p) Unlock();
}

void SpawnWait::OnEnclosure(EnclosurePurchase* p) {
    if (p && waitThisEnclosurePurchase.Get() == p) Unlock();
}

void SpawnWait::Unlock() {
    for (auto& o : Held(true)) {
        // The delayed call tests its own reference, because the object may be gone once the delay
        // has passed.
        engine::Ref<engine::GameObject> target = o;
        Invoke(ShowDelay, [target] {
            if (target) target->SetActive(true);
        });
    }
}

}  // namespace game
