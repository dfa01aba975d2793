#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

namespace engine {

ColliderShape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.position = t.TransformPoint(center);
    s.rotation = t.rotation();
    s.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    return s;
}

}  // namespace engine
