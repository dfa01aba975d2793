#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// A copy is a new collider: it joins physics when its own object is enabled.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    // Quiet removal: this happens when the world itself is torn down.
    if (proxy_ && physics_) physics_->Remove(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

ColliderShape Collider::PlacedShape(ColliderShape::Kind kind, const glm::vec3& center, glm::vec3& scale) const {
    const Transform& t = transform();
    ColliderShape s;
    s.kind = kind;
    // Most volumes sit on their object's origin; that spares a matrix.
    s.position = center == glm::vec3(0.0f) ? t.position() : t.TransformPoint(center);
    s.rotation = t.rotation();
    scale = glm::abs(t.lossyScale());
    return s;
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this, true);
}

}  // namespace engine
