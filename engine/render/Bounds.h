#pragma once
// Bounds: an axis-aligned box by centre and half extents.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void Encapsulate(const glm::vec3& point);
    bool Contains(const glm::vec3& point) const;
    bool Intersects(const Bounds& other) const;
    // The box that holds this one after the transform (rotation and scale included).
    Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
