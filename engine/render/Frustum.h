#pragma once
// Frustum: the six planes of a view-projection matrix, for culling bounds.
#include <array>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // True when some part of the box may lie inside (boxes near a corner may
    // count although they are just outside; nothing inside is ever missed).
    bool Intersects(const Bounds& bounds) const;
    bool Contains(const glm::vec3& point) const;

private:
    std::array<glm::vec4, 6> planes_;  // normal (pointing inwards) and distance
};

}  // namespace engine
