#include "game/world/Volcano.h"

namespace game {

void Volcano::Awake() {
    PointOfInterest::Awake();
    if (!anim) anim = GetComponentInChildren<engine::Animator>(true);
}

engine::Routine Volcano::DoAnimation() {
    if (anim) anim->SetTrigger("discover");
    co_return;
}

}  // namespace game
