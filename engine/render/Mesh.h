#pragma once
// Mesh: triangles over vertices with normals and texture coordinates, and the
// local bounds the visibility test uses. A triangle (a, b, c) faces the side
// that cross(b - a, c - a) points to.
//
// Code that edits the lists (a view cone rebuilt each frame) calls
// RecalculateBounds afterwards, which also bumps version so that a renderer
// holding a copy on the graphics card uploads it again.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;  // one per vertex, or empty
    std::vector<glm::vec2> uv;       // one per vertex, or empty
    // One per vertex, or empty: a shade in rgb and, in a, how much of it is
    // kept against the material's colour (0 tints it, 1 keeps it as it is).
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> triangles; // three indices per triangle

    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }

    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted mean of its faces' normals.
    void RecalculateNormals();
    // Throws std::invalid_argument when an index is out of range, the index
    // count is not a multiple of three or a per-vertex list has the wrong length.
    void Validate() const;
    void Clear();

private:
    Bounds bounds_;
    uint64_t version_ = 0;
};

}  // namespace engine
