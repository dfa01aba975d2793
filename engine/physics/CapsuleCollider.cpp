/*
 * Scales the authored capsule into world space; one shorter than two radii becomes a sphere.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape CapsuleCollider::WorldShape() const {
    glm::vec3 scale;
    ColliderShape s = PlacedShape(ColliderShape::Kind::Capsule, center, scale);
    s.axis = std::clamp(direction, 0, 2);
    // For axis 1 the other two are 2 and 0.
    s.radius = std::abs(radius) * std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
    s.height = std::max(std::abs(height) * scale[s.axis], 2.0f * s.radius);
    return s;
}

}  // namespace engine
