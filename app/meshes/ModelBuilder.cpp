#include "app/meshes/ModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/meshes/PrimitiveMeshes.h"

namespace app::meshes {
namespace {

glm::mat4 Rotation(glm::vec3 eulerDeg) { return glm::mat4_cast(glm::quat(glm::radians(eulerDeg))); }

// The rotation that turns +y onto dir.
glm::mat4 FromUp(glm::vec3 dir) {
    const glm::vec3 up(0, 1, 0);
    const float c = glm::dot(up, dir);
    if (c > 0.9999f) return glm::mat4(1.0f);
    if (c < -0.9999f) return glm::mat4_cast(glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)));
    return glm::mat4_cast(glm::angleAxis(std::acos(c), glm::normalize(glm::cross(up, dir))));
}

// A closed convex piece from its corners and triangles, each triangle turned
// to face away from the middle.
MeshData Convex(const std::vector<glm::vec3>& points, const std::vector<uint32_t>& triangles) {
    MeshData m;
    glm::vec3 centre(0.0f);
    for (const auto& p : points) centre += p;
    centre /= static_cast<float>(points.size());
    for (const auto& p : points) m.vertices.push_back({p, glm::normalize(p - centre + glm::vec3(0, 1e-4f, 0)), {1, 1, 1, 1}});
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const glm::vec3 face = glm::cross(points[b] - points[a], points[c] - points[a]);
        if (glm::dot(face, (points[a] + points[b] + points[c]) / 3.0f - centre) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    return m;
}

}  // namespace

void ModelBuilder::AddPart(MeshData part, const glm::mat4& transform, const glm::vec4& color) {
    part.Paint(color);
    mesh_.Append(part, transform);
}

void ModelBuilder::Box(glm::vec3 centre, glm::vec3 size, glm::vec4 color, glm::vec3 eulerDeg) {
    AddPart(PrimitiveMeshes::Cube(),
            glm::translate(glm::mat4(1.0f), centre) * Rotation(eulerDeg) * glm::scale(glm::mat4(1.0f), size), color);
}

void ModelBuilder::Ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::vec4 color, int rings, int segments,
                             glm::vec3 eulerDeg) {
    AddPart(PrimitiveMeshes::Sphere(rings, segments),
            glm::translate(glm::mat4(1.0f), centre) * Rotation(eulerDeg) * glm::scale(glm::mat4(1.0f), radii * 2.0f),
            color);
}

void ModelBuilder::Cylinder(glm::vec3 a, glm::vec3 b, float r0, float r1, glm::vec4 color, int segments) {
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    if (length < 1e-5f) return;
    AddPart(PrimitiveMeshes::Frustum(r0, r1, segments),
            glm::translate(glm::mat4(1.0f), a) * FromUp(d / length) * glm::scale(glm::mat4(1.0f), {1.0f, length, 1.0f}),
            color);
}

void ModelBuilder::GableRoof(glm::vec3 eaveCentre, float width, float depth, float rise, float overhang,
                             glm::vec4 color) {
    const float hx = width * 0.5f + overhang, hz = depth * 0.5f + overhang, y = eaveCentre.y;
    const float slab = 0.12f;  // the roof's thickness at the eaves
    const glm::vec3 c(eaveCentre.x, 0.0f, eaveCentre.z);
    // A prism: the eaves' four corners (twice, for the thickness) and the ridge's two ends.
    std::vector<glm::vec3> p = {
        c + glm::vec3(-hx, y - slab, -hz), c + glm::vec3(hx, y - slab, -hz), c + glm::vec3(hx, y - slab, hz),
        c + glm::vec3(-hx, y - slab, hz),  c + glm::vec3(-hx, y, -hz),       c + glm::vec3(hx, y, -hz),
        c + glm::vec3(hx, y, hz),          c + glm::vec3(-hx, y, hz),        c + glm::vec3(-hx, y + rise, 0.0f),
        c + glm::vec3(hx, y + rise, 0.0f),
    };
    std::vector<uint32_t> t = {
        0, 1, 2, 0, 2, 3,            // underside
        0, 1, 5, 0, 5, 4,            // front edge
        3, 2, 6, 3, 6, 7,            // back edge
        4, 5, 9, 4, 9, 8,            // front slope
        7, 6, 9, 7, 9, 8,            // back slope
        0, 4, 8, 0, 8, 3, 3, 8, 7,   // left gable
        1, 5, 9, 1, 9, 2, 2, 9, 6,   // right gable
    };
    AddPart(Convex(p, t), glm::mat4(1.0f), color);
}

void ModelBuilder::Pyramid(glm::vec3 baseCentre, glm::vec2 size, float height, glm::vec4 color) {
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    std::vector<glm::vec3> p = {baseCentre + glm::vec3(-hx, 0, -hz), baseCentre + glm::vec3(hx, 0, -hz),
                                baseCentre + glm::vec3(hx, 0, hz), baseCentre + glm::vec3(-hx, 0, hz),
                                baseCentre + glm::vec3(0, height, 0)};
    AddPart(Convex(p, {0, 1, 2, 0, 2, 3, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}), glm::mat4(1.0f), color);
}

void ModelBuilder::SquareFrame(float y, float inner, float outer, float thickness, glm::vec4 color) {
    const float w = outer - inner, mid = (outer + inner) * 0.5f, yc = y + thickness * 0.5f;
    Box({0, yc, mid}, {outer * 2.0f, thickness, w}, color);
    Box({0, yc, -mid}, {outer * 2.0f, thickness, w}, color);
    Box({mid, yc, 0}, {w, thickness, inner * 2.0f}, color);
    Box({-mid, yc, 0}, {w, thickness, inner * 2.0f}, color);
}

void ModelBuilder::Add(const MeshData& part, const glm::mat4& transform) { mesh_.Append(part, transform); }

MeshData ModelBuilder::Finish() const { return mesh_.Faceted(); }

MeshData ModelBuilder::FinishInUnitBox(glm::vec3 designSize) const {
    MeshData unit;
    unit.Append(mesh_, glm::scale(glm::mat4(1.0f), 1.0f / designSize) *
                           glm::translate(glm::mat4(1.0f), {0.0f, -designSize.y * 0.5f, 0.0f}));
    // What is drawn must cover the box that blocks: a round hedge or a roof's
    // eaves falling a little short of a side is widened to reach it.
    const glm::vec3 lo = unit.BoundsMin(), hi = unit.BoundsMax();
    glm::vec3 grow(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        if (lo[axis] < 0.0f && lo[axis] > -0.5f) grow[axis] = std::max(grow[axis], -0.5f / lo[axis]);
        if (hi[axis] > 0.0f && hi[axis] < 0.5f) grow[axis] = std::max(grow[axis], 0.5f / hi[axis]);
    }
    // Upwards it grows from the floor, so it keeps standing on it.
    grow.y = hi.y > 0.0f && hi.y < 0.5f ? 1.0f / (hi.y + 0.5f) : 1.0f;
    MeshData covered;
    covered.Append(unit, glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}) * glm::scale(glm::mat4(1.0f), grow) *
                             glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}));
    return covered.Faceted();
}

}  // namespace app::meshes
