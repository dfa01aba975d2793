// The landmark models: every part is a valid set of triangles that stands
// on the ground (sunk in a little at most), keeps its own colours, and is found by its name.
#include <gtest/gtest.h>

#include "app/meshes/LandmarkMeshes.h"
#include "engine/render/MeshLibrary.h"

using namespace app::meshes;

TEST(LandmarkMeshes, EveryPartIsBuiltStandsOnTheGroundAndIsRegistered) {
    ASSERT_FALSE(LandmarkMeshes::PartNames().empty());
    LandmarkMeshes::RegisterAll();
    for (const auto& part : LandmarkMeshes::PartNames()) {
        SCOPED_TRACE(part);
        auto mesh = LandmarkMeshes::ByName("landmark/" + part);
        ASSERT_TRUE(mesh.has_value());
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
        for (const auto& v : mesh->vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            EXPECT_FLOAT_EQ(v.color.a, 1.0f) << "a landmark keeps its own colours";
        }
        EXPECT_LE(mesh->BoundsMin().y, 0.1f) << "it stands on the ground";
        EXPECT_GE(mesh->BoundsMin().y, -1.2f) << "sunk into it a little at most";
        EXPECT_GT(mesh->BoundsMax().y, 0.1f);
        EXPECT_TRUE(engine::MeshLibrary::Contains("landmark/" + part));
    }
    EXPECT_FALSE(LandmarkMeshes::ByName("landmark/Nothing").has_value());
    EXPECT_FALSE(LandmarkMeshes::ByName("dino/TRex").has_value());
}
