#pragma once
// MeshData: triangles on the CPU, ready to upload. Vertex colours carry a
// shade in rgb and, in a, how much of that colour is kept against the
// material's: 0 tints the shade with the material (skin), 1 keeps the vertex
// colour as it is (eyes, horns, claws).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace app::meshes {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.0f};
};

class MeshData {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Adds other's triangles moved by transform (normals follow).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Gives every vertex this colour.
    void Paint(const glm::vec4& color);
    // One vertex per triangle corner with the face normal: the faceted look.
    MeshData Faceted() const;
    // Computes normals from positions and triangles (smooth: averaged per
    // shared vertex). Used for meshes given without normals.
    void RecalculateNormals();
    // Turns every triangle whose winding disagrees with its vertex normals, so
    // front faces follow one rule: cross(b - a, c - a) points outwards.
    void OrientToNormals();

    // Between the scene's meshes and these. A mesh without normals gets
    // smooth ones; one without colours starts white, tinted by the material.
    static MeshData FromEngine(const engine::Mesh& mesh);
    std::shared_ptr<engine::Mesh> ToEngine(const std::string& name) const;

    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace app::meshes
