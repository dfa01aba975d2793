/*
 * Dissolves an obstacle once its tile or enclosure has been bought. OnEnable looks at the purchase
 * at once, looks again after a delay if it was not done, and listens to the purchase events. These
 * ways all end in Dissolve, whose dissolving_ flag lets only the first one through.
 */
#include "game/park/DestroyObjectOnPurchase.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderTweens.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/NavmeshBakeRequest.h"
#include "game/park/TilePurchase.h"

namespace game {

void DestroyObjectOnPurchase::Awake() {
    // The copy constructor leaves this list out, so a copy fills it here from its own renderer.
    materials.clear();
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) renderer = GetComponentInChildren<engine::Renderer>(true);
    if (renderer)
        for (auto* m : renderer->materials()) materials.emplace_back(m);
}

bool DestroyObjectOnPurchase::Done() const {
    return (onPurchaseTile && onPurchaseTile->IsPurchased()) ||
           (onPurchaseEnclosure && onPurchaseEnclosure->IsPurchased());
}

void DestroyObjectOnPurchase::Check() {
    // The dissolve counts as an enclosure one only when no tile is set; with both set, this check
    // treats it as a tile purchase.
    if (Done()) Dissolve(!onPurchaseTile && onPurchaseEnclosure);
}

void DestroyObjectOnPurchase::OnEnable() {
    if (Done())
        Check();
    else
        Invoke(RecheckDelay, [this] { Check(); });
    if (subscribed_) return;
    subscribed_ = true;
    if (onPurchaseTile) TilePurchase::OnPurchase.Add(this, &DestroyObjectOnPurchase::OnTile);
    if (onPurchaseEnclosure) EnclosurePurchase::OnPurchase.Add(this, &DestroyObjectOnPurchase::OnEnclosure);
}

void DestroyObjectOnPurchase::OnDisable() { Unsubscribe(); }

void DestroyObjectOnPurchase::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    TilePurchase::OnPurchase.Remove(this, &DestroyObjectOnPurchase::OnTile);
    EnclosurePurchase::OnPurchase.Remove(this, &DestroyObjectOnPurchase::OnEnclosure);
}

void DestroyObjectOnPurchase::OnTile(TilePurchase* p) {
    if (p && onPurchaseTile.Get() == p) Dissolve(false);
}

void DestroyObjectOnPurchase::OnEnclosure(EnclosurePurchase* p) {
    if (p && onPurchaseEnclosure.Get() == p) Dissolve(true);
}

void DestroyObjectOnPurchase::Dissolve(bool afterEnclosure) {
    // The event and the re-check may both see the purchase; one dissolve only.
    if (dissolving_) return;
    dissolving_ = true;
    if (particle) {
        // The effect hangs below the obstacle, so it disappears too when the obstacle is hidden.
        engine::GameObject* fx = world().Instantiate(*particle, &transform());
        fx->transform().SetPosition(transform().position());
        fx->transform().SetLocalRotation(afterEnclosure ? glm::quat(1, 0, 0, 0)
                                                        : glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    }
    bool any = false;
    for (auto& m : materials) {
        if (!m) continue;
        any = true;
        engine::Ref<engine::GameObject> self = &gameObject();
        // Each material has its own completion: three materials hide the object three times and,
        // after an enclosure, raise three requests. The request comes after the hiding, so the
        // obstacle is already inactive, and it is raised even if the object is gone by then.
        engine::RenderTweens::MaterialFloat(*m, "_Clip", 1.0f, dissolveTime).OnComplete([self, afterEnclosure] {
            if (self) self->SetActive(false);
            if (afterEnclosure) NavmeshBakeRequest::Raise();
        });
    }
    // With no material there is no tween to wait for, so the end of the dissolve happens right
    // here.
    if (!any) {
        gameObject().SetActive(false);
        if (afterEnclosure) NavmeshBakeRequest::Raise();
    }
}

}  // namespace game
