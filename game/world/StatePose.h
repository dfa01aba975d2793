#pragma once
// StatePose: moves, turns and scales one object through a pose while its
// animator plays a named state, following the state's normalized time (so a
// state played from its end shows the end pose at once). The landmarks'
// motions (an egg cracking open, a meteor's crater glowing up, a volcano's
// eruption) are authored with it; a looping state repeats the pose.
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

class StatePose : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Animator> animator;  // the one on this object or above when not authored
    std::string stateName;
    engine::Ref<engine::Transform> target;  // this object when not authored
    glm::vec3 positionFrom{0.0f}, positionTo{0.0f};  // local, metres
    glm::vec3 rotationFrom{0.0f}, rotationTo{0.0f};  // local Euler angles, degrees
    glm::vec3 scaleFrom{1.0f}, scaleTo{1.0f};
    // Back and forth (0 → 1 → 0 over a play) instead of one way; for loops.
    bool pingPong = false;

    // The pose for a share of the state, 0 to 1.
    void Apply(float t);
    // The share of the pose the state's normalized time gives.
    float Share(float normalizedTime, bool loop) const;

    void Awake() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "StatePose"; }
};

}  // namespace game
