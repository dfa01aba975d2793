#pragma once
// PhysicsWorld: the world's collision scene. Colliders register with it while
// they are active and enabled; each physics step (after every FixedUpdate) it
// moves their volumes to their objects' transforms, finds the trigger
// overlaps and sends the trigger events.
//
// Trigger rules:
//  - A pair reports when at least one side is a trigger and at least one side
//    moves (a character controller, or a collider of a Rigidbody), the two do
//    not belong to the same object or body, and their layers collide.
//  - Enter in the first step of an overlap, Stay in every step of it
//    (the first included), Exit in the first step without it, or at once
//    when either side is disabled, deactivated or destroyed.
//  - Events go to every component of both colliders' objects (and of the
//    body's object when a collider belongs to a body above it), disabled
//    components included, inactive objects excluded.
#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace engine {

class Collider;
class CharacterController;

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(World& world) { return world.GetSystem<PhysicsWorld>(); }

    void FixedStep(float dt) override;

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    int OverlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer, int layerMask,
                      QueryTriggerInteraction triggers);
    void SyncTransforms();

    // Number of colliders taking part and of trigger overlaps now reported.
    size_t ColliderCount() const;
    size_t TriggerPairCount() const;

    // Used by the components of this module.
    void Add(Collider& collider);
    void Remove(Collider& collider, bool sendExits);
    void BodiesChanged();
    uint8_t MoveCharacter(CharacterController& controller, const glm::vec3& motion, bool& grounded);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
