/*
 * Turns the authored box into a world shape whose half extents are never negative.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::WorldShape() const {
    glm::vec3 scale;
    ColliderShape s = PlacedShape(ColliderShape::Kind::Box, center, scale);
    s.halfExtents = glm::abs(size) * scale * 0.5f;
    return s;
}

}  // namespace engine
