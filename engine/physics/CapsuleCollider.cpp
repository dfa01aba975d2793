#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

ColliderShape CapsuleCollider::WorldShape() const {
    const Transform& t = transform();
    glm::vec3 scale = glm::abs(t.lossyScale());
    int axis = std::clamp(direction, 0, 2);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.position = t.TransformPoint(center);
    s.rotation = t.rotation();
    s.axis = axis;
    s.radius = std::abs(radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    s.height = std::max(std::abs(height) * scale[axis], 2.0f * s.radius);
    return s;
}

}  // namespace engine
