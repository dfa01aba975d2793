/*
 * Box arithmetic on centre and half extents, which reduces the overlap tests to comparing
 * distances per axis.
 */
#include "engine/render/Bounds.h"

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

// Grows from the current box, so a default one keeps the origin inside.
void Bounds::Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

bool Bounds::Contains(const glm::vec3& point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
}

bool Bounds::Intersects(const Bounds& other) const {
    // Touching faces count as intersecting.
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Each world axis gathers the absolute contribution of every local axis.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    // A quarter turn about z takes extents (2, 1, 0) to (1, 2, 0).
    glm::vec3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k) e[axis] += std::abs(m[k][axis]) * extents[k];
    return {c, e};
}

}  // namespace engine
