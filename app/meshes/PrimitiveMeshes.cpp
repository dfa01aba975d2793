/*
 * Builds small solids as vertex and index lists. Round shapes come from sweeping a profile about
 * the y axis in Lathe, with AddCap closing the ends of a frustum; flat-sided ones are laid out
 * face by face with separate vertices, so their edges stay hard. The helpers do not guarantee an
 * outward winding: each public builder settles its vertex normals first and calls OrientToNormals
 * last, which turns the triangles to match them.
 */
#include "app/meshes/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace app::meshes {
namespace {

uint32_t AddVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n) {
    m.vertices.push_back({p, n, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners must run in order around the quad, since it is split along the diagonal from a to c.
void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// A disc at height y of radius r facing up (or down).
void AddCap(MeshData& m, float y, float r, int segments, bool up) {
    glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n);
    // The cap gets its own rim vertices instead of reusing the wall's, because the same points
    // need a vertical normal here. The modulo below closes the ring: with 6 segments the last
    // triangle joins rim vertex 5 to 0.
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < segments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(m, {r * std::cos(a), y, r * std::sin(a)}, n);
    }
    for (int i = 0; i < segments; ++i)
        AddTriangle(m, centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % segments));
}

// A surface of revolution about y: profile points (radius, height) from bottom
// to top, smooth normals from the profile's slope.
MeshData Lathe(const std::vector<glm::vec2>& profile, int segments) {
    MeshData m;
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        // The slope at a row is measured between its neighbours, clamped at the ends, so a
        // two-point profile uses the same slope for both rows. Neighbouring points must not
        // coincide throughout, or there is no tangent to normalise.
        glm::vec2 prev = profile[static_cast<size_t>(std::max(r - 1, 0))];
        glm::vec2 next = profile[static_cast<size_t>(std::min(r + 1, rows - 1))];
        glm::vec2 tangent = next - prev;
        // The tangent turned a quarter turn away from the axis. A wall narrowing from radius 0.5
        // to 0.25 over height 1 has tangent (-0.25, 1) and so outward (1, 0.25): away from the
        // axis and slightly up. This holds only for profiles listed from bottom to top.
        glm::vec2 outward = glm::normalize(glm::vec2(tangent.y, -tangent.x));
        // Runs one step past the last segment, so the first column is repeated at the full turn
        // and quads need no wrap-around.
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            glm::vec3 p = dir * profile[static_cast<size_t>(r)].x + glm::vec3(0.0f, profile[static_cast<size_t>(r)].y, 0.0f);
            glm::vec3 n = glm::normalize(dir * outward.x + glm::vec3(0.0f, outward.y, 0.0f));
            AddVertex(m, p, n);
        }
    }
    // Vertices per row, counting the repeated column. With 12 segments it is 13, so the first quad
    // of row 1 uses 13, 14, 27 and 26.
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            AddQuad(m, a, a + 1, a + 1 + stride, a + stride);
        }
    return m;
}

}  // namespace

MeshData PrimitiveMeshes::Cube() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        // Any axis not parallel to n will do for u; the top and bottom faces take x because y
        // would make the cross product zero.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        uint32_t a = AddVertex(m, c - u * 0.5f - v * 0.5f, n);
        uint32_t b = AddVertex(m, c + u * 0.5f - v * 0.5f, n);
        uint32_t d = AddVertex(m, c + u * 0.5f + v * 0.5f, n);
        uint32_t e = AddVertex(m, c - u * 0.5f + v * 0.5f, n);
        AddQuad(m, a, b, d, e);
    }
    m.OrientToNormals();
    return m;
}

MeshData PrimitiveMeshes::Sphere(int rings, int segments) {
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 to 90 degrees, bottom pole to top as Lathe expects. With 8 rings, r = 4
        // gives angle 0, the equator at radius 0.5.
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings) - glm::half_pi<float>();
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
    }
    MeshData m = Lathe(profile, segments);
    // The lathe's normals at the poles come from a zero-length radius; a
    // sphere's normal is simply its direction from the centre.
    for (auto& v : m.vertices) v.normal = glm::length(v.position) > 0 ? glm::normalize(v.position) : v.normal;
    // Must follow the normal rewrite above, since the windings are judged against those normals.
    m.OrientToNormals();
    return m;
}

MeshData PrimitiveMeshes::Frustum(float r0, float r1, int segments) {
    MeshData m = Lathe({{r0, 0.0f}, {r1, 1.0f}}, segments);
    // With radius 0 the wall already closes to a point, and a cap there would only add zero-area
    // triangles.
    if (r0 > 0.0f) AddCap(m, 0.0f, r0, segments, false);
    if (r1 > 0.0f) AddCap(m, 1.0f, r1, segments, true);
    m.OrientToNormals();
    return m;
}

MeshData PrimitiveMeshes::Plate(float tipZ, float thickness) {
    MeshData m;
    float h = thickness * 0.5f;
    const glm::vec3 pts[3] = {{0, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, tipZ}};
    // Two faces and three edges, each with its own flat normal.
    for (float side : {1.0f, -1.0f}) {
        glm::vec3 n(side, 0, 0);
        uint32_t a = AddVertex(m, pts[0] + n * h, n);
        uint32_t b = AddVertex(m, pts[1] + n * h, n);
        uint32_t c = AddVertex(m, pts[2] + n * h, n);
        AddTriangle(m, a, b, c);
    }
    for (int e = 0; e < 3; ++e) {
        glm::vec3 p = pts[e], q = pts[(e + 1) % 3], opposite = pts[(e + 2) % 3];
        glm::vec3 along = q - p;
        glm::vec3 n = glm::cross(along, glm::vec3(1, 0, 0));
        // The cross product may point into the plate, so it is checked against the corner not on
        // this edge. For the base edge it gives (0, 1, 0), towards the tip, and is flipped to (0,
        // -1, 0).
        if (glm::dot(n, p - opposite) < 0) n = -n;
        n = glm::normalize(n);
        uint32_t a = AddVertex(m, p + glm::vec3(h, 0, 0), n);
        uint32_t b = AddVertex(m, q + glm::vec3(h, 0, 0), n);
        uint32_t c = AddVertex(m, q - glm::vec3(h, 0, 0), n);
        uint32_t d = AddVertex(m, p - glm::vec3(h, 0, 0), n);
        AddQuad(m, a, b, c, d);
    }
    m.OrientToNormals();
    return m;
}

}  // namespace app::meshes
