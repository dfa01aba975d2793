#include "game/park/EnclosurePurchase.h"

#include <algorithm>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/GameAnalytics.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/park/PriorityManager.h"
#include "game/player/PlayerMove.h"

namespace game {

engine::AtomicEvent<EnclosurePurchase*> EnclosurePurchase::OnPurchase;

void EnclosurePurchase::Awake() {
    saveableEntity = GetComponent<SaveableEntity>();
    // The full price goes in first, so that RestoreChecked works on top of it and a spot without a
    // saved record starts from cost.
    currentCost = cost;
    RestoreChecked();
    if (isPurchased) {
        if (enclosureToUnlock) {
            enclosureToUnlock->gameObject().SetActive(true);
            enclosureToUnlock->SetIsPurchased(true);
        }
        // A spot that is already bought returns before JoinPriority, so it takes no place in the
        // purchase order.
        ShowMapPrio(false);
        gameObject().SetActive(false);
        return;
    }
    JoinPriority();
    if (enclosureToUnlock) enclosureToUnlock->gameObject().SetActive(false);
    ShowMapPrio(false);
    UpdateText(std::to_string(currentCost));
}

void EnclosurePurchase::Start() {
    if (!isPurchased) StartFirstCheck();
}

void EnclosurePurchase::OnDestroy() {
    Capture();
    PurchaseSpot::OnDestroy();
}

void EnclosurePurchase::ControlAfterOpening() {
    if (isPurchased) return;
    if (ShowAvailability() && !isSkipPriority) PointArrowHere();
}

void EnclosurePurchase::Purchase() {
    Capture();
    if (enclosureToUnlock)
        GameAnalytics::PurchaseStarted(PlayerData::CurrentLevel(), enclosureToUnlock->gameObject().name());
    SoundManager::PlaySound("buy_enclosure");
    Vibration::VibratePeek();
    if (enclosureToUnlock) {
        enclosureToUnlock->gameObject().SetActive(true);
        KeepKeeperOutside(*enclosureToUnlock);
        enclosureToUnlock->OnPurchase();
        enclosureToUnlock->SetIsPurchased(true);
    }
    onPurchaseComplete.Invoke();
    if (!isSkipPriority)
        if (auto* pm = PriorityManager::Instance()) pm->RemoveFromList(priorityOrder);
    gameObject().SetActive(false);
}

// The fence goes up around wherever the keeper stood to pay, and a spot may
// reach over the pen's ground: a keeper inside the fence steps out to the
// middle of the spot (outside the pen), or past the nearest side of the fence
// where the spot lies inside it too.
void EnclosurePurchase::KeepKeeperOutside(Enclosure& enclosure) {
    PlayerMove* keeper = PlayerMove::Instance();
    if (!keeper) return;
    const engine::Transform& pen = enclosure.transform();
    bool any = false;
    glm::vec3 lo{0.0f}, hi{0.0f};
    for (engine::Collider* c : enclosure.gameObject().GetComponentsInChildren<engine::Collider>()) {
        // The fence and the things built with it; not a dinosaur's body.
        if (c->isTrigger || !c->enabled() || dynamic_cast<engine::CharacterController*>(c)) continue;
        const engine::ColliderShape shape = c->WorldShape();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 h = shape.kind == engine::ColliderShape::Kind::Box ? shape.halfExtents : glm::vec3(shape.radius);
            const glm::vec3 corner = shape.position + shape.rotation * glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                                                                 (i & 4) ? h.z : -h.z);
            const glm::vec3 local = pen.InverseTransformPoint(corner);
            lo = any ? glm::min(lo, local) : local;
            hi = any ? glm::max(hi, local) : local;
            any = true;
        }
    }
    if (!any) return;
    float radius = 0.5f;
    if (keeper->controller) radius = keeper->controller->WorldShape().radius;
    auto inside = [&](glm::vec3 local) {
        return local.x > lo.x - radius && local.x < hi.x + radius && local.z > lo.z - radius && local.z < hi.z + radius;
    };
    const glm::vec3 at = keeper->transform().position();
    if (!inside(pen.InverseTransformPoint(at))) return;
    glm::vec3 to = pen.InverseTransformPoint(transform().position());
    if (inside(to)) {
        // Out over the nearest side.
        const float margin = radius + 0.1f;
        const float left = to.x - lo.x, right = hi.x - to.x, back = to.z - lo.z, front = hi.z - to.z;
        const float nearest = std::min({left, right, back, front});
        if (nearest == left) to.x = lo.x - margin;
        else if (nearest == right) to.x = hi.x + margin;
        else if (nearest == back) to.z = lo.z - margin;
        else to.z = hi.z + margin;
    }
    glm::vec3 world = pen.TransformPoint(to);
    world.y = at.y;
    keeper->MoveTo(world);
}

void EnclosurePurchase::WorkerHiringTutorialStart() {
    engine::Preferences::SetInt(PreferenceKeys::WorkerHiredTutorialStarted, 1);
    // Written out at once, without waiting for a later save.
    engine::Preferences::Save();
}

}  // namespace game
