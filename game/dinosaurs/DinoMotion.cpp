/*
 * Awake records the body's rest pose; each Update advances the stride, breath and sleep values and
 * writes position, roll and swell as offsets from that pose. Because the pose is never read back
 * from the moving body, the offsets do not add up over time.
 */
#include "game/dinosaurs/DinoMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {

void DinoMotion::Awake() {
    anim_ = GetComponent<engine::Animator>();
    if (transform().childCount() == 0) return;
    engine::Transform* bodyPart = transform().GetChild(0);
    restPosition_ = bodyPart->localPosition();
    restRotation_ = bodyPart->localRotation();
    restScale_ = bodyPart->localScale();
    ready_ = true;
}

void DinoMotion::Update() {
    if (!ready_ || !anim_ || transform().childCount() == 0) return;
    const float dt = world().time().deltaTime;
    const float velocity = anim_->GetFloat("velocity");
    const bool sleeping = anim_->GetBool("isSleeping");
    const bool moving = anim_->GetBool("isMoving");

    // Half a stride per footfall: the body lifts twice per stride.
    if (strideLength > 0.0f) stride_ = std::fmod(stride_ + velocity * dt / strideLength * glm::two_pi<float>(), glm::two_pi<float>());
    breath_ = std::fmod(breath_ + breathRate * dt, glm::two_pi<float>());
    // Moves at 2 per second, so lying down or getting up takes half a second.
    sleep_ = std::clamp(sleep_ + (sleeping ? dt : -dt) * 2.0f, 0.0f, 1.0f);

    // Full from velocity 2 up; at velocity 1 it is 0.5, which halves the bob and the sway and
    // leaves half of the breath.
    const float gait = moving ? std::min(1.0f, velocity / 2.0f) : 0.0f;
    glm::vec3 position = restPosition_;
    position.y += std::abs(std::sin(stride_)) * bobHeight * gait - sleepDrop * sleep_;
    const float roll = std::sin(stride_) * swayDegrees * gait + sleepRoll * sleep_;
    // Fully asleep and not moving, the breath keeps half its depth: 0.015 * 0.5 = 0.0075.
    const float swell = (1.0f - gait) * (1.0f - sleep_ * 0.5f) * breathScale * std::sin(breath_);

    engine::Transform* bodyPart = transform().GetChild(0);
    bodyPart->SetLocalPosition(position);
    bodyPart->SetLocalRotation(restRotation_ * glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1)));
    bodyPart->SetLocalScale(restScale_ * glm::vec3(1.0f, 1.0f + swell, 1.0f));
}

}  // namespace game
