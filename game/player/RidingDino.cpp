#include "game/player/RidingDino.h"

#include "engine/scene/World.h"
#include "game/player/MountSource.h"

namespace game {

void RidingDino::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    // A mount made from a dinosaur takes the seat values from it, and the
    // dinosaur's own behaviour goes.
    for (auto& c : gameObject().components()) {
        auto* source = dynamic_cast<MountSource*>(c.get());
        if (!source || c->IsDestroyPending()) continue;
        TakeFrom(source->MountJumpHeight(), source->MountSeat(), source->MountAnimator(), source->MountRenderer());
        if (gameObject().scene()) world().Destroy(c.get());
        break;
    }
    initScale = transform().localScale();
}

void RidingDino::TakeFrom(float seatHeight, engine::Transform* seat, engine::Animator* animator,
                          engine::Renderer* renderer) {
    jumpHeight = seatHeight;
    mountPos = seat;
    anim = animator;
    rend = renderer;
}

}  // namespace game
