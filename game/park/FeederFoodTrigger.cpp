/*
 * Passes each stay callback to the bound building by tag: Player asks for the keeper's meat,
 * Worker needs a FeedWorker found through its parents, and other tags do nothing.
 */
#include "game/park/FeederFoodTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/park/FeedWorker.h"
#include "game/park/FeederBuilding.h"

namespace game {

void FeederFoodTrigger::OnTriggerStay(engine::Collider& other) {
    FeederBuilding* building = feederBuilding.Get();
    if (!building) return;
    if (other.CompareTag("Player")) {
        building->GiveMeatToPlayer();
    } else if (other.CompareTag("Worker")) {
        if (auto* worker = other.gameObject().GetComponentInParent<FeedWorker>()) building->GiveMeatToWorker(*worker);
    }
}

}  // namespace game
