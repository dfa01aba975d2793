/*
 * Keeps a caged dinosaur asleep while Execute looks for food in its enclosure; Exit undoes the
 * animation flag and the effect that Enter switched on.
 */
#include "game/dinosaurs/SleepState.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/ICage.h"

namespace game {

// The mask has one bit per area: index 3 gives 1 << 3 = 8. A negative index means the name is
// unknown, and shifting by it would be undefined.
int EnclosureAreaMask() {
    const int area = engine::NavMesh::GetAreaFromName("Enclosure");
    return area >= 0 ? 1 << area : engine::NavMesh::AllAreas;
}

void SleepState::Enter() {
    if (engine::NavMeshAgent* agent = owner.agent.Get()) {
        agent->areaMask = EnclosureAreaMask();
        agent->SetEnabled(true);
    }
    if (owner.anim) owner.anim->SetBool("isSleeping", true);
    if (owner.dinosaur) owner.dinosaur->OpenSleepingFX(true);
}

void SleepState::Execute() {
    Dinosaur* dino = owner.dinosaur.Get();
    if (!dino) return;
    if (ICage* cage = ICage::Of(dino->cagedEnclosure.Get()); cage && cage->HasFood())
        owner.GoWanderInCage(dino->cagedEnclosure.Get());
}

void SleepState::Exit() {
    if (owner.anim) owner.anim->SetBool("isSleeping", false);
    if (owner.dinosaur) owner.dinosaur->OpenSleepingFX(false);
}

}  // namespace game
