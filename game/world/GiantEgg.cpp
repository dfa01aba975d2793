#include "game/world/GiantEgg.h"

#include "engine/time/Routine.h"

namespace game {

void GiantEgg::Awake() {
    PointOfInterest::Awake();
    if (!anim) anim = GetComponentInChildren<engine::Animator>(true);
}

void GiantEgg::Start() {
    TakeFollower();
    if (IsDiscovered() && anim) anim->Play("eggAnim", -1, 1.0f);
}

engine::Routine GiantEgg::DoAnimation() {
    if (anim) anim->SetTrigger("discover");
    IsDiscovered(true);
    co_await engine::Wait(AnimationTime);
}

}  // namespace game
