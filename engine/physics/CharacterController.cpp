#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

ColliderShape CharacterController::WorldShape() const {
    const Transform& t = transform();
    glm::vec3 scale = glm::abs(t.lossyScale());
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.position = t.position() + center * scale;
    s.axis = 1;
    s.radius = std::abs(radius) * std::max(scale.x, scale.z);
    s.height = std::max(std::abs(height) * scale.y, 2.0f * s.radius);
    return s;
}

uint8_t CharacterController::Move(const glm::vec3& motion) {
    if (!isActiveAndEnabled() || !IsInPhysics()) return CollisionNone;
    float dt = Time::deltaTime();
    // NaN (a normalised zero vector) or an infinite motion would carry the
    // keeper off to nowhere: it stays where it is.
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        velocity_ = glm::vec3(0.0f);
        return CollisionNone;
    }
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = glm::vec3(0.0f);
        return flags_;
    }
    glm::vec3 before = transform().position();
    bool grounded = grounded_;
    flags_ = PhysicsWorld::Of(world()).MoveCharacter(*this, motion, grounded);
    grounded_ = grounded;
    velocity_ = dt > 0.0f ? (transform().position() - before) / dt : glm::vec3(0.0f);
    if ((flags_ & CollisionAbove) && fallSpeed_ > 0.0f) fallSpeed_ = 0.0f;
    return flags_;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    if (!isActiveAndEnabled() || !IsInPhysics()) return false;
    float dt = Time::deltaTime();
    // On the ground a single step of gravity keeps it pressed down, so it
    // stays grounded and follows the ground down slopes and steps.
    fallSpeed_ = grounded_ ? Physics::gravity.y * dt : fallSpeed_ + Physics::gravity.y * dt;
    Move(glm::vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (grounded_) fallSpeed_ = 0.0f;
    return grounded_;
}

void CharacterController::OnDisable() {
    grounded_ = false;
    fallSpeed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
    Collider::OnDisable();
}

}  // namespace engine
