// The dinosaur meshes and the parts they are built from.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "app/meshes/DinoMeshes.h"
#include "app/meshes/PrimitiveMeshes.h"
#include "engine/render/MeshLibrary.h"

using namespace app::meshes;

namespace {

// The ASSERT checks return from this helper alone, so a calling test carries on after a failure
// here. The normals must be unit length to within a thousandth.
void ExpectValid(const MeshData& m, const std::string& what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
    for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << what;
}

// Every triangle of a convex closed shape must face away from its centre.
void ExpectOutward(const MeshData& m, glm::vec3 centre, const std::string& what) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
        // The cross product points to the side from which the corners run counter-clockwise. Its
        // dot product with the vector from the centre to the triangle's centroid is positive when
        // that side is the outer one, so the centre passed in must lie inside the shape.
        glm::vec3 face = glm::cross(b - a, c - a);
        // A triangle with no area has no facing; its dot product would be about 0 and fail the
        // strict comparison.
        if (glm::length(face) < 1e-9f) continue;
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << what << " triangle " << i / 3;
    }
}

}  // namespace

TEST(DesktopMeshes, PartsWindOutwards) {
    ExpectOutward(PrimitiveMeshes::Cube(), glm::vec3(0), "cube");
    ExpectOutward(PrimitiveMeshes::Sphere(), glm::vec3(0), "sphere");
    ExpectOutward(PrimitiveMeshes::Frustum(0.5f, 0.2f, 7), {0, 0.5f, 0}, "frustum");
    ExpectOutward(PrimitiveMeshes::Frustum(0.3f, 0.0f, 5), {0, 0.3f, 0}, "cone");
    ExpectOutward(PrimitiveMeshes::Plate(0.2f, 0.1f), {0, 0.33f, 0.07f}, "plate");
}

TEST(DesktopMeshes, AppendWithAMirrorKeepsFacesOutward) {
    MeshData mirrored;
    // The first column negates x, which gives the matrix a determinant of -1 and turns every
    // triangle's winding round. Append has to reverse the corner order for the faces to stay
    // outward.
    mirrored.Append(PrimitiveMeshes::Cube(), glm::mat4{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    ExpectOutward(mirrored, glm::vec3(0), "mirrored cube");
}

TEST(DesktopMeshes, EverySpeciesStandsOnTheGroundFacingForward) {
    ASSERT_EQ(DinoMeshes::SpeciesNames().size(), 17u);
    for (const auto& species : DinoMeshes::SpeciesNames()) {
        auto mesh = DinoMeshes::ByName("dino/" + species);
        ASSERT_TRUE(mesh) << species;
        ExpectValid(*mesh, species);
        glm::vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
        EXPECT_NEAR(lo.y, 0.0f, 0.06f) << species << " feet";
        // A body mirrored about x = 0 has its lowest x equal to minus its highest.
        EXPECT_NEAR(lo.x, -hi.x, 0.05f) << species << " is not symmetric";
        // The eyes (the only near-black vertices) are in front of the middle, one on each side.
        glm::vec3 sum(0);
        int eyes = 0, left = 0;
        for (const auto& v : mesh->vertices)
            if (v.color.a == 1.0f && v.color.r < 0.1f) {
                sum += v.position;
                ++eyes;
                // The comparison adds 1 for a vertex at negative x and 0 otherwise, so 48 eye
                // vertices need exactly 24 counted here.
                left += v.position.x < 0;
            }
        // Stops the test before the average below divides by zero.
        ASSERT_GT(eyes, 0) << species;
        EXPECT_GT(sum.z / eyes, 0.0f) << species << " looks backwards";
        EXPECT_EQ(left * 2, eyes) << species;
    }
}

TEST(DesktopMeshes, SilhouettesDiffer) {
    std::set<std::pair<int, int>> shapes;
    auto box = [](const std::string& s) {
        auto m = DinoMeshes::Build(s);
        return m.BoundsMax() - m.BoundsMin();
    };
    for (const auto& species : DinoMeshes::SpeciesNames()) {
        // The conversion to int cuts off rather than rounds: a height of 1.239 gives 123 and 1.241
        // gives 124. The insert reports false once a pair is already in the set.
        glm::vec3 size = box(species);
        // Height and length to the centimetre: no two species share both.
        EXPECT_TRUE(shapes.insert({int(size.y * 100), int(size.z * 100)}).second) << species;
    }
    // The long neck makes the tallest, the compy is the smallest.
    for (const auto& species : DinoMeshes::SpeciesNames()) {
        // A species is not compared with itself, as the strict comparison would fail on equal
        // sizes.
        if (species != "Brachiosaurus") {
            EXPECT_GT(box("Brachiosaurus").y, box(species).y) << species;
        }
        if (species != "Compsognathus") {
            EXPECT_LT(box("Compsognathus").z, box(species).z) << species;
        }
    }
}

TEST(DesktopMeshes, BothSpellingsAndUnknownNames) {
    auto a = DinoMeshes::ByName("dino/TRex"), b = DinoMeshes::ByName("dino/Trex");
    // Both must be found before the next line dereferences them.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->vertices.size(), b->vertices.size());
    EXPECT_FALSE(DinoMeshes::ByName("dino/Unicorn"));
    // A species name without the "dino/" prefix finds nothing, and neither does the prefix alone.
    EXPECT_FALSE(DinoMeshes::ByName("Triceratops"));
    EXPECT_FALSE(DinoMeshes::ByName("dino/"));
}

TEST(DesktopMeshes, RegisteredForTheScene) {
    DinoMeshes::RegisterAll();
    for (const auto& species : DinoMeshes::SpeciesNames()) {
        auto mesh = engine::MeshLibrary::Find("dino/" + species);
        ASSERT_TRUE(mesh) << species;
        EXPECT_NO_THROW(mesh->Validate());
        EXPECT_GT(mesh->bounds().extents.y, 0.05f) << species;
    }
    EXPECT_EQ(engine::MeshLibrary::Find("dino/Trex"), engine::MeshLibrary::Find("dino/TRex"));
}

TEST(DesktopMeshes, SceneMeshesConvertSafely) {
    engine::Mesh broken;
    broken.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 is out of range for three vertices, and the conversion then yields no triangles at
    // all.
    broken.triangles = {0, 1, 7};
    EXPECT_TRUE(MeshData::FromEngine(broken).indices.empty());

    engine::Mesh bare;  // no normals: they are worked out, facing the winding's side
    // The edges (0,0,1) and (1,0,0) have the cross product (0,1,0), hence the expected normal y of
    // 1.
    bare.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    bare.triangles = {0, 1, 2};
    MeshData m = MeshData::FromEngine(bare);
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_NEAR(m.vertices[0].normal.y, 1.0f, 1e-5f);
}
