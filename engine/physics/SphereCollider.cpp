#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

ColliderShape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    glm::vec3 scale = glm::abs(t.lossyScale());
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.position = t.TransformPoint(center);
    s.rotation = t.rotation();
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

}  // namespace engine
