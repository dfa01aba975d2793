/*
 * Describes the physics components to the content registry: which type each name creates and which
 * member each field name writes. The three shape colliders take isTrigger from a shared Collider
 * record, while CharacterController lists only its own fields.
 */
#include "engine/physics/PhysicsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsContent(ComponentRegistry& registry) {
    // The Collider record doubles as the mark that registration has run, so calling this again
    // changes nothing.
    if (registry.Find(typeid(Collider))) return;  // already there
    // Collider is abstract and cannot be created from content, so it gets a plain record that the
    // shapes below inherit from.
    registry.Record<Collider>("Collider").Field("isTrigger", &Collider::isTrigger);
    registry.Component<BoxCollider>("BoxCollider")
        .Inherit<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    registry.Component<SphereCollider>("SphereCollider")
        .Inherit<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    // The direction is taken as authored; CapsuleCollider::WorldShape clamps it to 0 to 2 on use.
    registry.Component<CapsuleCollider>("CapsuleCollider")
        .Inherit<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // A character controller is never a trigger, so it does not inherit isTrigger.
    registry.Component<CharacterController>("CharacterController")
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
    registry.Component<Rigidbody>("Rigidbody").Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
