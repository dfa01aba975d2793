// The models the game builds: every one is whole (indices in range, no
// degenerate or inside-out faces, normals that agree with the windings),
// stands where its objects expect it, and draws on a contact sheet.
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/meshes/BuildingModels.h"
#include "app/meshes/EdgeModels.h"
#include "app/meshes/KeeperModel.h"
#include "app/meshes/ModelBuilder.h"
#include "app/meshes/ModelLibrary.h"
#include "app/meshes/ModelPortrait.h"
#include "engine/render/MeshLibrary.h"

using namespace app::meshes;

namespace {

// The volume a mesh's windings enclose: positive when its faces point
// outwards, negative when a part is turned inside out.
float SignedVolume(const MeshData& m) {
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                        c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Models that are one open sheet (the sea) enclose nothing.
bool IsSheet(const std::string& name) { return name == "edge/Sea"; }

class EveryModel : public ::testing::TestWithParam<ModelInfo> {};

TEST_P(EveryModel, IsWholeAndFacesOutwards) {
    const ModelInfo& info = GetParam();
    const MeshData m = info.build();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    size_t disagreeing = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        for (const MeshVertex* v : {&a, &b, &c}) {
            ASSERT_TRUE(std::isfinite(v->position.x) && std::isfinite(v->position.y) && std::isfinite(v->position.z));
            ASSERT_NEAR(glm::length(v->normal), 1.0f, 1e-3f);
            // A colour keeps its own shade (1) or takes the material's (0), nothing between.
            ASSERT_TRUE(v->color.a == 0.0f || v->color.a == 1.0f) << v->color.a;
        }
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "a degenerate triangle, " << i / 3;
        // The window culls back faces by winding and lights by the normal: they must agree.
        disagreeing += glm::dot(face, a.normal) <= 0.0f;
    }
    EXPECT_EQ(disagreeing, 0u);
    if (IsSheet(info.name)) {
        for (const auto& v : m.vertices) EXPECT_GT(v.normal.y, 0.99f) << "the sea faces up";
    } else {
        EXPECT_GT(SignedVolume(m), 0.0f) << "its parts face inwards";
    }
}

TEST_P(EveryModel, IsRegisteredWithItsColoursAndDrawsOnTheSheet) {
    const ModelInfo& info = GetParam();
    ModelLibrary::RegisterAll();
    auto mesh = engine::MeshLibrary::Find(info.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NO_THROW(mesh->Validate());
    EXPECT_EQ(mesh->colors.size(), mesh->vertices.size()) << "the window draws the model's own colours";
    const Portrait p = ModelPortrait::Draw(info.build(), info.drawnScale, 96);
    EXPECT_GT(p.covered, 96u * 96u / 60) << "the model shows on the contact sheet";
    EXPECT_LT(p.covered, 96u * 96u) << "and does not fill its whole cell";
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::ValuesIn(ModelLibrary::All()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(ModelLibraryTest, NamesAreUniqueAndFoundByName) {
    std::set<std::string> names;
    for (const auto& info : ModelLibrary::All()) {
        EXPECT_TRUE(names.insert(info.name).second) << info.name << " twice";
        EXPECT_EQ(ModelLibrary::Find(info.name), &info);
    }
    EXPECT_EQ(ModelLibrary::Find("keeper/Cape"), nullptr);
}

// A model drawn on an object that also blocks (a fence, a hedge, a house)
// must cover the box that blocks, or the keeper stops against air.
TEST(ModelLibraryTest, ModelsInACollisionBoxCoverTheWholeBox) {
    for (const auto& info : ModelLibrary::All()) {
        if (info.drawnScale == glm::vec3(1.0f)) continue;  // built in metres
        SCOPED_TRACE(info.name);
        const MeshData m = info.build();
        const glm::vec3 lo = m.BoundsMin(), hi = m.BoundsMax();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(lo[axis], -0.5f + 1e-4f) << "axis " << axis;
            EXPECT_GE(hi[axis], 0.5f - 1e-4f) << "axis " << axis;
        }
        EXPECT_NEAR(lo.y, -0.5f, 0.05f) << "it stands on the box's floor";
    }
}

TEST(ModelBuilderTest, ARoundPartInAUnitBoxIsWidenedToItsSides) {
    // An ellipsoid of nine segments falls short of the box's sides.
    ModelBuilder b;
    b.Ellipsoid({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, palette::kLeaf, 4, 9);
    const MeshData m = b.FinishInUnitBox({1, 1, 1});
    for (int axis : {0, 2}) {
        EXPECT_LE(m.BoundsMin()[axis], -0.5f + 1e-4f) << axis;
        EXPECT_GE(m.BoundsMax()[axis], 0.5f - 1e-4f) << axis;
        EXPECT_LT(m.BoundsMax()[axis] - m.BoundsMin()[axis], 1.1f) << "widened only as far as it falls short";
    }
    EXPECT_NEAR(m.BoundsMin().y, -0.5f, 1e-4f) << "standing on the box's floor";
}

TEST(ModelBuilderTest, RoofsAndPyramidsFaceOutwardsWhateverTheirSize) {
    struct Case {
        const char* name;
        float width, depth, rise;
    } cases[] = {{"flat", 4, 2, 0.2f}, {"steep", 2, 2, 3}, {"long", 10, 1, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBuilder roof, pyramid;
        roof.GableRoof({1, 2, -1}, c.width, c.depth, c.rise, 0.2f, palette::kCoral);
        pyramid.Pyramid({1, 2, -1}, {c.width, c.depth}, c.rise, palette::kCoral);
        for (const MeshData& m : {roof.Finish(), pyramid.Finish()}) {
            EXPECT_GT(SignedVolume(m), 0.0f);
            EXPECT_NEAR(m.BoundsMax().y, 2.0f + c.rise, 1e-4f);
        }
    }
}

TEST(KeeperModelTest, ThePartsMakeAPersonStandingOnTheControllersFloor) {
    // The body's collision capsule is 2 m tall about its middle: the soles at -1.
    const MeshData torso = KeeperModel::Torso(), leg = KeeperModel::Leg(), head = KeeperModel::Head(),
                   hat = KeeperModel::Hat(), arm = KeeperModel::Arm();
    EXPECT_NEAR(torso.BoundsMax().x, KeeperModel::kHalfWidth, 1e-4f);
    EXPECT_NEAR(torso.BoundsMin().x, -KeeperModel::kHalfWidth, 1e-4f);
    EXPECT_NEAR(torso.BoundsMax().z - torso.BoundsMin().z, 2.0f * KeeperModel::kHalfWidth, 1e-4f);
    const float hip = -0.4f;  // where the legs hang from (Keeper.json)
    EXPECT_NEAR(hip + leg.BoundsMin().y, -1.0f, 0.01f) << "the soles on the floor";
    EXPECT_GT(leg.BoundsMax().z, 0.15f) << "the boots point forward";
    EXPECT_GT(hat.BoundsMin().y, head.BoundsMin().y + 0.3f) << "the hat sits on the head";
    EXPECT_LT(hat.BoundsMax().y, 1.0f) << "and within the capsule";
    EXPECT_LT(arm.BoundsMin().y, -0.5f) << "the arm hangs down from its shoulder";
    EXPECT_GT(head.BoundsMax().y, torso.BoundsMax().y) << "the head over the shoulders";
}

TEST(EdgeModelsTest, EachShoreStripDiffersKeepsToItsStripAndRepeats) {
    const MeshData a = EdgeModels::ForestStrip(0), b = EdgeModels::ForestStrip(1);
    EXPECT_FALSE(a.vertices.size() == b.vertices.size() && a.BoundsMax() == b.BoundsMax()) << "the variants differ";
    for (const MeshData* m : {&a, &b}) {
        EXPECT_GE(m->BoundsMin().z, -EdgeModels::kStripDepth * 0.5f - 1.5f) << "its trees stay off the wild";
        EXPECT_LE(m->BoundsMax().x, EdgeModels::kStripLength * 0.5f + 1.5f);
        EXPECT_GT(m->BoundsMax().y, 4.0f) << "a wall of trees";
    }
    // Built from its own numbers, not the game's random source: the same every time.
    const MeshData again = EdgeModels::ForestStrip(0);
    ASSERT_EQ(again.vertices.size(), a.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) ASSERT_EQ(again.vertices[i].position, a.vertices[i].position);
}

}  // namespace
