/*
 * These tests check the geometry of the built-in shapes, the messages of mesh validation, and
 * lookup by name in a shared mesh library. The shape test takes its meshes from the library by
 * primitive name, then walks their triangle lists to compare winding and normals with the outward
 * direction. The library is reached through static calls, so a mesh registered by one test stays
 * visible to whatever runs later in the same process.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshLibrary.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    glm::vec3 size;
    bool closed;
};

TEST(PrimitiveMesh, SizesAndOutwardFacingTriangles) {
    const PrimitiveCase cases[] = {
        {PrimitiveType::Box, {1, 1, 1}, true},      {PrimitiveType::Sphere, {1, 1, 1}, true},
        {PrimitiveType::Capsule, {1, 2, 1}, true},  {PrimitiveType::Cylinder, {1, 2, 1}, true},
        {PrimitiveType::Cone, {1, 1, 1}, true},     {PrimitiveType::Plane, {10, 0, 10}, false},
        {PrimitiveType::Quad, {1, 1, 0}, false},
    };
    for (const auto& k : cases) {
        auto mesh = MeshLibrary::Find(PrimitiveMesh::Name(k.type));
        ASSERT_NE(mesh, nullptr) << PrimitiveMesh::Name(k.type);
        EXPECT_NO_THROW(mesh->Validate());
        const glm::vec3 size = mesh->bounds().size();
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], k.size[a], 1e-3f) << mesh->name << " axis " << a;
        EXPECT_NEAR(glm::length(mesh->bounds().center), 0.0f, 1e-4f) << mesh->name;
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
            const glm::vec3 a = mesh->vertices[mesh->triangles[i]], b = mesh->vertices[mesh->triangles[i + 1]],
                            c = mesh->vertices[mesh->triangles[i + 2]];
            // The length of the cross product is twice the triangle's area, and its direction
            // follows the index order: swapping two indices turns it round.
            const glm::vec3 n = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(n), 1e-7f) << mesh->name << " has a degenerate triangle at " << i;
            // For a closed shape around the origin the centroid itself serves as the outward
            // direction. The flat shapes pass through the origin, where that dot product would be
            // zero, so they get a fixed direction instead.
            const glm::vec3 centroid = (a + b + c) / 3.0f;
            // Every shape is convex and centred: faces look away from the centre.
            const glm::vec3 outward = k.closed ? centroid : (k.type == PrimitiveType::Plane ? glm::vec3(0, 1, 0)
                                                                                             : glm::vec3(0, 0, -1));
            EXPECT_GT(glm::dot(n, outward), 0.0f) << mesh->name << " triangle " << i / 3;
            EXPECT_GT(glm::dot(mesh->normals[mesh->triangles[i]], n), 0.0f) << mesh->name << " normal at " << i;
        }
    }
}

TEST(Mesh, ValidateNamesTheFault) {
    Mesh m;
    m.name = "cone";
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Two indices cannot form a triangle.
    m.triangles = {0, 1};
    EXPECT_THROW(m.Validate(), std::invalid_argument);
    m.triangles = {0, 1, 3};
    try {
        m.Validate();
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "mesh cone: index 2 points at vertex 3 of 3");
    }
    m.triangles = {0, 1, 2};
    // One texture coordinate for three vertices is refused, though the indices are now valid.
    m.uv = {{0, 0}};
    EXPECT_THROW(m.Validate(), std::invalid_argument);
}

TEST(MeshLibrary, RegisteredMeshesAreFoundByName) {
    EXPECT_EQ(MeshLibrary::Find("Brachiosaurus"), nullptr);
    auto body = std::make_shared<Mesh>();
    body->vertices = {{-1, 0, -2}, {1, 3, 2}};
    body->RecalculateBounds();
    MeshLibrary::Register("Brachiosaurus", body);
    ASSERT_NE(MeshLibrary::Find("Brachiosaurus"), nullptr);
    EXPECT_EQ(MeshLibrary::Find("Brachiosaurus")->bounds().size(), glm::vec3(2, 3, 4));
}

}  // namespace
}  // namespace engine
