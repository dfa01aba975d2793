#include "game/player/RidingDino.h"

namespace game {

void RidingDino::Prepare() {
    if (prepared_) return;
    prepared_ = true;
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
