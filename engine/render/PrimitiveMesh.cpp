/*
 * Builds the primitive shapes as meshes with normals and texture coordinates. Create picks the
 * shape, and the helpers append to one mesh, offsetting their indices by the vertices already
 * there. Round sides are profiles of rings turned about the y axis, with normals computed from the
 * faces once the vertices and triangles are in place; flat parts bring their own normals. Bounds
 * come last, when the vertices are final.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSlices = 24;

uint32_t Index(const Mesh& m) { return static_cast<uint32_t>(m.vertices.size()); }

void AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
}

void AddBox(Mesh& m) {
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[a] * sign;
            // The sign flips n and u together, so v is the same on opposite sides and the winding
            // still faces outwards: for the x axis, both x with y and -x with -y give v = z.
            const glm::vec3 u = axes[(a + 1) % 3] * sign;
            const glm::vec3 v = glm::cross(n, u);  // so that cross(u, v) = n
            const uint32_t base = Index(m);
            // Four vertices per face, not shared with its neighbours, keep the box's edges hard.
            AddVertex(m, 0.5f * (n - u - v), n, {0, 0});
            AddVertex(m, 0.5f * (n + u - v), n, {1, 0});
            AddVertex(m, 0.5f * (n + u + v), n, {1, 1});
            AddVertex(m, 0.5f * (n - u + v), n, {0, 1});
            m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

// A surface of revolution about the y axis through rings given top to bottom
// as (radius, height); normals come from the faces afterwards.
void AddLathe(Mesh& m, const std::vector<glm::vec2>& rings) {
    const uint32_t base = Index(m);
    for (size_t k = 0; k < rings.size(); ++k)
        for (int j = 0; j <= kSlices; ++j) {
            // j runs up to kSlices, so the last column repeats the first one's position with a
            // texture coordinate of 1 instead of 0, and the texture does not run backwards over
            // the last slice.
            const float phi = 2.0f * kPi * static_cast<float>(j) / kSlices;
            const glm::vec3 p(rings[k].x * std::cos(phi), rings[k].y, rings[k].x * std::sin(phi));
            // The second texture coordinate falls from 1 to 0 by ring number, not by height. At
            // least two rings are needed, or this divides by zero.
            AddVertex(m, p, glm::vec3(0.0f), {static_cast<float>(j) / kSlices,
                                              1.0f - static_cast<float>(k) / static_cast<float>(rings.size() - 1)});
        }
    const uint32_t row = kSlices + 1;
    for (uint32_t k = 0; k + 1 < rings.size(); ++k)
        for (uint32_t j = 0; j < kSlices; ++j) {
            // a and b lie on the upper ring, c and d below them. With 25 vertices to a row, ring 1
            // and j = 2 give a = base + 27 and c = base + 52. The order a, b, c faces away from
            // the axis.
            const uint32_t a = base + k * row + j, b = a + 1, c = a + row, d = c + 1;
            // Skip the triangle that collapses onto a pole or an apex.
            if (rings[k].x > 0.0f) m.triangles.insert(m.triangles.end(), {a, b, c});
            if (rings[k + 1].x > 0.0f) m.triangles.insert(m.triangles.end(), {b, d, c});
        }
}

void AddCap(Mesh& m, float radius, float y, bool up) {
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const uint32_t center = Index(m);
    // The cap has its own rim vertices, so its flat normal does not blend with the side's.
    AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    for (int j = 0; j <= kSlices; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / kSlices;
        AddVertex(m, {radius * std::cos(phi), y, radius * std::sin(phi)}, n,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (uint32_t j = 0; j < kSlices; ++j) {
        const uint32_t p = center + 1 + j, q = p + 1;
        // Going from p to q turns from +x towards +z, so center, q, p faces up and the swapped
        // order faces down.
        if (up)
            m.triangles.insert(m.triangles.end(), {center, q, p});
        else
            m.triangles.insert(m.triangles.end(), {center, p, q});
    }
}

std::vector<glm::vec2> Hemisphere(float radius, float centerY, bool top, int steps) {
    std::vector<glm::vec2> rings;
    for (int i = 0; i <= steps; ++i) {
        // The angle is measured from the +y axis: 0 to 90 degrees for the top half, 90 to 180 for
        // the bottom.
        const float theta = (top ? 0.0f : kPi / 2.0f) + kPi / 2.0f * static_cast<float>(i) / static_cast<float>(steps);
        const float r = radius * std::sin(theta);
        // Rounding can leave a tiny radius at a pole; AddLathe needs an exact 0 there to skip the
        // collapsed triangles.
        rings.push_back({r < 1e-6f ? 0.0f : r, centerY + radius * std::cos(theta)});
    }
    return rings;
}

// Normals of a lathe come from its faces; caps and flat shapes keep theirs.
void SmoothLatheNormals(Mesh& m, size_t latheEnd) {
    // RecalculateNormals overwrites the whole list, so the normals from latheEnd on are restored
    // from this copy.
    const auto keep = m.normals;
    m.RecalculateNormals();
    for (size_t i = latheEnd; i < m.normals.size(); ++i) m.normals[i] = keep[i];
}

}  // namespace

// MeshLibrary registers the primitives under these strings, so changing one breaks content that
// uses the name.
const char* PrimitiveMesh::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cone: return "Cone";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    return "";
}

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type) {
    auto m = std::make_shared<Mesh>();
    m->name = Name(type);
    switch (type) {
        case PrimitiveType::Box: AddBox(*m); break;
        case PrimitiveType::Sphere: {
            auto rings = Hemisphere(0.5f, 0.0f, true, 8);
            auto lower = Hemisphere(0.5f, 0.0f, false, 8);
            // Both halves include the equator, so the lower one skips its copy: 9 + 8 = 17 rings.
            rings.insert(rings.end(), lower.begin() + 1, lower.end());
            AddLathe(*m, rings);
            SmoothLatheNormals(*m, m->vertices.size());
            break;
        }
        case PrimitiveType::Capsule: {
            auto rings = Hemisphere(0.5f, 0.5f, true, 6);
            auto lower = Hemisphere(0.5f, -0.5f, false, 6);
            // Here both equators stay: the rings at heights 0.5 and -0.5 form the straight side
            // between them, for a total height of 2.
            rings.insert(rings.end(), lower.begin(), lower.end());
            AddLathe(*m, rings);
            SmoothLatheNormals(*m, m->vertices.size());
            break;
        }
        case PrimitiveType::Cylinder: {
            AddLathe(*m, {{0.5f, 1.0f}, {0.5f, -1.0f}});
            // Taken before the caps are added, so it marks where the side's vertices end.
            const size_t side = m->vertices.size();
            AddCap(*m, 0.5f, 1.0f, true);
            AddCap(*m, 0.5f, -1.0f, false);
            SmoothLatheNormals(*m, side);
            break;
        }
        case PrimitiveType::Cone: {
            // The apex is a ring of radius 0, so its vertices share a position but can have
            // different normals.
            AddLathe(*m, {{0.0f, 0.5f}, {0.5f, -0.5f}});
            const size_t side = m->vertices.size();
            AddCap(*m, 0.5f, -0.5f, false);
            SmoothLatheNormals(*m, side);
            break;
        }
        case PrimitiveType::Plane: {
            constexpr int n = 10;
            for (int z = 0; z <= n; ++z)
                for (int x = 0; x <= n; ++x)
                    AddVertex(*m, {static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                              {static_cast<float>(x) / n, static_cast<float>(z) / n});
            for (uint32_t z = 0; z < n; ++z)
                for (uint32_t x = 0; x < n; ++x) {
                    // With 11 vertices to a row, z = 1 and x = 2 give a = 13, b = 24, c = 25 and d
                    // = 14; this order faces up.
                    const uint32_t a = z * (n + 1) + x, b = a + (n + 1), c = b + 1, d = a + 1;
                    m->triangles.insert(m->triangles.end(), {a, b, c, a, c, d});
                }
            break;
        }
        case PrimitiveType::Quad: {
            const glm::vec3 n(0, 0, -1);
            AddVertex(*m, {-0.5f, -0.5f, 0}, n, {0, 0});
            AddVertex(*m, {0.5f, -0.5f, 0}, n, {1, 0});
            AddVertex(*m, {0.5f, 0.5f, 0}, n, {1, 1});
            AddVertex(*m, {-0.5f, 0.5f, 0}, n, {0, 1});
            // This order faces -z, in agreement with n.
            m->triangles = {0, 2, 1, 0, 3, 2};
            break;
        }
    }
    m->RecalculateBounds();
    return m;
}

}  // namespace engine
