/*
 * Builds the world sphere from the placed center and the scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::WorldShape() const {
    glm::vec3 scale;
    ColliderShape s = PlacedShape(ColliderShape::Kind::Sphere, center, scale);
    // PlacedShape fills scale, so it runs first; abs makes -0.5 count as 0.5.
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

}  // namespace engine
