#pragma once
// Collider: the base of every physics volume (box, sphere, capsule and the
// character controller's capsule). A collider takes part in physics while it
// is enabled and its object is active: it registers with the world's
// PhysicsWorld in OnEnable and leaves it in OnDisable, which ends its trigger
// overlaps with OnTriggerExit.
//
// Every physics step the volume follows its object's world position, rotation
// and scale. Its layer and tag are its object's.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// The volume of a collider in world space, ready for the collision back end.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule, end to end
    int axis = 1;                 // capsule: 0 x, 1 y, 2 z

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    // A trigger reports overlaps instead of blocking; only triggers send
    // trigger events (with a character controller or a collider of a moving body).
    bool isTrigger = false;

    // The Rigidbody on this object or the nearest one above it, if any.
    Rigidbody* attachedRigidbody() const;
    // True for a collider that moves on purpose: a character controller or a
    // collider of a Rigidbody.
    virtual bool IsCharacterController() const { return false; }
    // A character controller is always solid, whatever isTrigger says.
    bool ActsAsTrigger() const { return isTrigger && !IsCharacterController(); }

    // The volume as it stands now (computed from the transform).
    virtual ColliderShape WorldShape() const = 0;
    // Every value of this collider WorldShape reads besides the transform;
    // while these and the transform's world version stay, the volume does too.
    struct LocalShape {
        float values[8] = {};
    };
    virtual LocalShape ShapeSettings() const = 0;

    // True while the collider is registered with the physics world.
    bool IsInPhysics() const { return proxy_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A shape of this kind at `center` (local space) with the object's world
    // rotation; `scale` receives the object's world scale, made positive.
    ColliderShape PlacedShape(ColliderShape::Kind kind, const glm::vec3& center, glm::vec3& scale) const;

private:
    friend class PhysicsWorld;
    ColliderProxy* proxy_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
