#include "engine/render/Mesh.h"

#include <stdexcept>

namespace engine {

void Mesh::RecalculateBounds() {
    ++version_;
    // front() needs at least one vertex, so an empty mesh gets default bounds.
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo = vertices.front(), hi = vertices.front();
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Skips a triangle with a bad index instead of reading out of range; Validate is what
        // reports it.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is twice as long as the triangle's area, so adding it unnormalised
        // gives larger faces more weight.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex without faces, or whose faces cancel out, points straight up instead of
        // dividing by zero.
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    ++version_;
}

void Mesh::Validate() const {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("mesh " + name + ": the index count " + std::to_string(triangles.size()) +
                                    " is not a multiple of 3");
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= vertices.size())
            throw std::invalid_argument("mesh " + name + ": index " + std::to_string(i) + " points at vertex " +
                                        std::to_string(triangles[i]) + " of " + std::to_string(vertices.size()));
    if (!normals.empty() && normals.size() != vertices.size())
        throw std::invalid_argument("mesh " + name + ": " + std::to_string(normals.size()) + " normals for " +
                                    std::to_string(vertices.size()) + " vertices");
    if (!uv.empty() && uv.size() != vertices.size())
        throw std::invalid_argument("mesh " + name + ": " + std::to_string(uv.size()) + " texture coordinates for " +
                                    std::to_string(vertices.size()) + " vertices");
    if (!colors.empty() && colors.size() != vertices.size())
        throw std::invalid_argument("mesh " + name + ": " + std::to_string(colors.size()) + " colours for " +
                                    std::to_string(vertices.size()) + " vertices");
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    RecalculateBounds();
}

}  // namespace engine
