/*
 * Takes six inward-facing planes out of a matrix and tests boxes against them one plane at a time;
 * a point is tested as a box with zero extents.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps x, y and z between -w and w, and each bound gives one plane.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (auto& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes_) {
        const glm::vec3 n(p);
        // The corner furthest along the plane's inward normal.
        const float reach = glm::dot(glm::abs(n), b.extents);
        // Even the furthest corner is behind this plane; a sum of exactly 0 still counts as
        // inside.
        if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

bool Frustum::Contains(const glm::vec3& point) const { return Intersects({point, glm::vec3(0.0f)}); }

}  // namespace engine
