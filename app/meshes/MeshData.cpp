#include "app/meshes/MeshData.h"

#include <limits>

namespace app::meshes {

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Taken before any vertex is added, so other's indices can be shifted past those already here:
    // with 24 vertices present, its index 0 becomes 24.
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
    // stretching x by 2 turns (1, 1, 0) into (0.5, 1, 0), which the loop then brings back to unit
    // length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const auto& v : other.vertices) {
        MeshVertex moved = v;
        moved.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        moved.normal = len > 0.0f ? n / len : v.normal;
        vertices.push_back(moved);
    }
    // A mirroring transform turns windings inside out; flip them back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        if (mirrored) std::swap(b, c);
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    }
}

void MeshData::Paint(const glm::vec4& color) {
    // Replaces earlier colours too, so parts meant to differ must be painted before Append joins
    // them.
    for (auto& v : vertices) v.color = color;
}

MeshData MeshData::Faceted() const {
    MeshData out;
    out.vertices.reserve(indices.size());
    out.indices.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const MeshVertex& a = vertices[indices[i]];
        const MeshVertex& b = vertices[indices[i + 1]];
        const MeshVertex& c = vertices[indices[i + 2]];
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        float len = glm::length(n);
        if (len < 1e-12f) continue;  // degenerate: nothing to see
        n /= len;
        for (const MeshVertex* v : {&a, &b, &c}) {
            // Position and colour carry over and only the normal changes. Corners no longer share
            // vertices, so shading cannot blend across an edge.
            MeshVertex copy = *v;
            copy.normal = n;
            out.indices.push_back(static_cast<uint32_t>(out.vertices.size()));
            out.vertices.push_back(copy);
        }
    }
    return out;
}

void MeshData::RecalculateNormals() {
    for (auto& v : vertices) v.normal = glm::vec3(0.0f);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto& a = vertices[indices[i]];
        auto& b = vertices[indices[i + 1]];
        auto& c = vertices[indices[i + 2]];
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger faces pull a shared normal harder.
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : vertices) {
        float len = glm::length(v.normal);
        // A vertex with no triangles, or whose faces cancel out, has no direction to normalise and
        // points straight up instead.
        v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

void MeshData::OrientToNormals() {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto& a = vertices[indices[i]];
        const auto& b = vertices[indices[i + 1]];
        const auto& c = vertices[indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Swapping two corners reverses the winding. A zero-area triangle gives a dot product of 0
        // and stays as it is.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
    }
}

MeshData MeshData::FromEngine(const engine::Mesh& mesh) {
    MeshData out;
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    const bool hasColors = mesh.colors.size() == mesh.vertices.size();
    out.vertices.reserve(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        out.vertices.push_back({mesh.vertices[i], hasNormals ? mesh.normals[i] : glm::vec3(0, 1, 0),
                                hasColors ? mesh.colors[i] : glm::vec4(1, 1, 1, 0)});
    for (uint32_t index : mesh.triangles)
        if (index >= mesh.vertices.size()) return {};  // a broken mesh draws as nothing rather than reading past the end
    out.indices.assign(mesh.triangles.begin(), mesh.triangles.end() - static_cast<long>(mesh.triangles.size() % 3));
    if (!hasNormals) out.RecalculateNormals();
    return out;
}

std::shared_ptr<engine::Mesh> MeshData::ToEngine(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    for (const auto& v : vertices) {
        mesh->vertices.push_back(v.position);
        mesh->normals.push_back(v.normal);
        mesh->colors.push_back(v.color);
    }
    mesh->triangles = indices;
    mesh->RecalculateBounds();
    return mesh;
}

glm::vec3 MeshData::BoundsMin() const {
    glm::vec3 m(std::numeric_limits<float>::max());
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return vertices.empty() ? glm::vec3(0.0f) : m;
}

glm::vec3 MeshData::BoundsMax() const {
    // lowest() and not min(), which is the smallest positive float and would win over a mesh lying
    // wholly at negative coordinates.
    glm::vec3 m(std::numeric_limits<float>::lowest());
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return vertices.empty() ? glm::vec3(0.0f) : m;
}

}  // namespace app::meshes
