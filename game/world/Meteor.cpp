#include "game/world/Meteor.h"

#include "engine/time/Routine.h"

namespace game {

void Meteor::Awake() {
    PointOfInterest::Awake();
    if (!anim) anim = GetComponentInChildren<engine::Animator>(true);
}

void Meteor::Start() {
    TakeFollower();
    if (IsDiscovered() && anim) anim->Play("showcase", -1, 1.0f);
}

engine::Routine Meteor::DoAnimation() {
    if (anim) anim->SetTrigger("discover");
    co_await engine::Wait(AnimationTime);
}

}  // namespace game
