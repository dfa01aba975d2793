#pragma once
// CharacterController: an upright capsule that moves by sweeping through the
// static colliders, sliding along what it meets, climbing steps up to
// `stepOffset` and slopes up to `slopeLimit` degrees. It keeps `skinWidth`
// between itself and the surfaces it touches.
//
// It counts as a moving body for trigger volumes. Its capsule never turns with
// the object; it scales with the object (height by y, radius by the larger of
// x and z).
//
// While disabled it does not move and takes part in nothing; setting the
// transform teleports it (an enabled one reads the transform too, at the start
// of each move).
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum CollisionFlags : uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

class CharacterController : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units) at once, sliding along static colliders.
    // Returns where it was blocked during this move.
    uint8_t Move(const glm::vec3& motion);
    // Moves horizontally at `speed` (units per second; y is ignored) for the
    // current step's duration, falling under gravity while not grounded.
    // Returns isGrounded.
    bool SimpleMove(const glm::vec3& speed);

    // Touched the ground during the last move.
    bool isGrounded() const { return grounded_; }
    uint8_t collisionFlags() const { return flags_; }
    // Actual displacement of the last move per second of the current step.
    const glm::vec3& velocity() const { return velocity_; }

    bool IsCharacterController() const override { return true; }
    ColliderShape WorldShape() const override;
    LocalShape ShapeSettings() const override { return {{center.x, center.y, center.z, radius, height}}; }
    std::string TypeName() const override { return "CharacterController"; }

    void OnDisable() override;

private:
    bool grounded_ = false;
    uint8_t flags_ = CollisionNone;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
};

}  // namespace engine
