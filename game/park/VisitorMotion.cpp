/*
 * Poses a visitor's body and arms each frame from a single sine phase, whose speed and use depend
 * on which animation is playing.
 */
#include "game/park/VisitorMotion.h"

#include <cmath>

#include "engine/scene/World.h"

namespace game {

void VisitorMotion::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
    // The bob is added to this rest position, not to the current one, so it cannot pile up over
    // frames.
    if (body) bodyRest_ = body->localPosition();
}

void VisitorMotion::Update() {
    if (!anim) return;
    const float dt = world().time().deltaTime;
    const bool walking = anim->IsPlaying("Walk");
    const bool clapping = anim->IsPlaying("Clap");
    phase_ += dt * (clapping ? clapRate : stepRate);
    if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
    const float s = std::sin(phase_);
    // The absolute value gives two upward bobs per turn of the phase, one for each arm swing.
    if (body) body->SetLocalPosition(bodyRest_ + glm::vec3(0.0f, walking ? std::abs(s) * bobHeight : 0.0f, 0.0f));
    glm::vec3 left{0.0f}, right{0.0f};
    if (walking) {
        left.x = s * armSwing;
        right.x = -s * armSwing;
    } else if (clapping) {
        // Arms up in front, hands meeting and parting.
        left = {-150.0f, 0.0f, -20.0f - 15.0f * s};
        right = {-150.0f, 0.0f, 20.0f + 15.0f * s};
    }
    if (armL) armL->SetLocalEulerAngles(left);
    if (armR) armR->SetLocalEulerAngles(right);
}

}  // namespace game
