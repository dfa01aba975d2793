// The keeper's view: who is seen (radius, cone, obstacles, the buffer of 5),
// who loses the keeper's marking, the charming-radius upgrade and the drawn cone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "game/player/PlayerContent.h"

#include "game/player/UpgradeEvents.h"
#include "tests/game/player/CharmScene.h"
#include "support/TempFolder.h"

namespace game::test {
namespace {

// Adds nothing to CharmScene and only gives these tests their suite name. The second unnamed
// namespace below is the same one, so its tests can use this class too.
class PlayerFOVTest : public CharmScene {};

TEST_F(PlayerFOVTest, SeesWhatIsInsideTheRadiusAndStrictlyInsideTheCone) {
    struct Case {
        const char* name;
        float distance, heading;
        bool seen;
    } cases[] = {
        {"AheadNearTheEdge", 4.9f, 0.0f, true},  {"JustInsideTheCone", 3.0f, 29.5f, true},
        {"OnTheConesEdge", 3.0f, 30.0f, false},  {"OtherSideInside", 3.0f, -29.5f, true},
        {"Behind", 3.0f, 180.0f, false},         {"BeyondTheRadius", 5.6f, 0.0f, false},
    };
    // A cone of 60 degrees reaches 30 to either side: 29.5 is seen and exactly 30 is not.
    MakeKeeper(5.0f, 60.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dino = Dino(c.name, At(c.distance, c.heading));
        Step();
        auto names = VisibleNames();
        EXPECT_EQ(std::find(names.begin(), names.end(), c.name) != names.end(), c.seen);
        // Each dinosaur is removed and a step run, so that the next case starts with an empty
        // view.
        world.Destroy(&dino->gameObject());
        Step();
    }
}

TEST_F(PlayerFOVTest, TheConeFollowsTheBodyNotTheRoot) {
    MakeKeeper();
    Dino("East", At(3.0f, 90.0f));
    Step();
    EXPECT_TRUE(VisibleNames().empty());
    // A quarter turn about y carries +z to +x, the direction of heading 90. The keeper's root is
    // not touched.
    body->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Step();
    EXPECT_EQ(VisibleNames(), std::vector<std::string>{"East"});
}

TEST_F(PlayerFOVTest, AnObstacleHidesADinosaurAndItLosesTheMarking) {
    MakeKeeper();
    auto* dino = Dino("Hidden", At(4.0f, 0.0f));
    dino->charm = 4.0f;
    // Stands at z = 2, between the keeper and a dinosaur 4 away, which would otherwise be in plain
    // view.
    Wall({0, 1, 2}, {3, 2, 0.5f});
    Step();
    EXPECT_TRUE(VisibleNames().empty());
    EXPECT_GE(dino->lostSight, 1) << "hidden like one outside the cone";
    EXPECT_TRUE(dino->draining);
}

TEST_F(PlayerFOVTest, OnlyTheFiveNearestAreConsidered) {
    MakeKeeper(8.0f, 90.0f);
    // Distances run from 1.5 to 6.3, straight ahead and inside the radius of 8, so nothing but the
    // limit of five can leave out D5 and D6.
    for (int i = 0; i < 7; ++i) Dino("D" + std::to_string(i), At(1.5f + 0.8f * static_cast<float>(i), 0.0f));
    Step();
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"D0", "D1", "D2", "D3", "D4"}));
}

TEST_F(PlayerFOVTest, LeavingTheRadiusUnmarksADinosaurOnceAndSkipsOnesThatAreGone) {
    MakeKeeper();
    auto* stays = Dino("Stays", At(3.0f, 0.0f));
    auto* goes = Dino("Goes", At(4.0f, 0.0f));
    stays->charm = 2.0f;
    Step();
    ASSERT_EQ(VisibleNames().size(), 2u);
    // Destroyed after it was seen and before the next step, so the view still remembers it when it
    // looks for those who left.
    world.Destroy(&goes->gameObject());  // its level went
    stays->transform().SetPosition(At(20.0f, 0.0f));
    Step();
    EXPECT_EQ(stays->lostSight, 1) << "it left while another was still in range";
    EXPECT_TRUE(stays->draining);
    Step();
    EXPECT_TRUE(VisibleNames().empty());
    EXPECT_EQ(stays->lostSight, 1) << "unmarked once, not again every step";
    EXPECT_TRUE(stays->draining);
    // Empty slots show that neither the one that left nor the one destroyed is still held.
    for (auto& entry : fov->enemies) EXPECT_FALSE(entry);
}

TEST_F(PlayerFOVTest, TheCharmingUpgradeDerivesTheAngleFromTheRadius) {
    // The new angle is 12 times the new radius, whatever the old angle was: 5 + 1 = 6 gives 72,
    // and 11 gives 132.
    struct Case {
        float radius, amount, wantRadius, wantAngle;
    } cases[] = {{5, 1, 6, 72}, {10, 1, 11, 132}, {7.5f, 0.5f, 8, 96}};
    for (const Case& c : cases) {
        PlayerFOV view;
        view.viewRadius = c.radius;
        view.CharmingRadiusUpgrade(c.amount);
        EXPECT_FLOAT_EQ(view.viewRadius, c.wantRadius);
        EXPECT_FLOAT_EQ(view.viewAngle, c.wantAngle) << "not clamped";
    }
    MakeKeeper(5.0f, 60.0f);
    // The event reaches the keeper's own view, which goes from 5 to 7 and so to 84 degrees.
    // ResetUpgrades then brings back the values given to MakeKeeper.
    UpgradeEvents::OnCharmingRadiusUpgrade.Invoke(2.0f);
    EXPECT_FLOAT_EQ(fov->viewRadius, 7.0f);
    EXPECT_FLOAT_EQ(fov->viewAngle, 84.0f);
    fov->ResetUpgrades();
    EXPECT_FLOAT_EQ(fov->viewRadius, 5.0f);
    EXPECT_FLOAT_EQ(fov->viewAngle, 60.0f);
}

TEST_F(PlayerFOVTest, TheConeIsAFanOfRaysCutWhereAWallStopsTheView) {
    MakeKeeper(5.0f, 90.0f);
    fov->meshResolution = 0.5f;
    // Half a ray per degree over 90 degrees makes 45 steps of 2 degrees each, and both ends get a
    // ray.
    EXPECT_EQ(fov->StepCount(), 45) << "46 rays from 0 to 45";
    Step();
    const engine::Mesh& open = *coneFilter->sharedMesh();
    EXPECT_EQ(open.name, "View Mesh");
    ASSERT_EQ(open.vertices.size(), 47u) << "the origin and 46 ray ends";
    // One triangle between each pair of neighbouring rays, three indices each: 135 in all.
    EXPECT_EQ(open.triangles.size(), 45u * 3);
    EXPECT_EQ(open.vertices[0], glm::vec3(0.0f));
    for (size_t i = 1; i < open.vertices.size(); ++i) EXPECT_NEAR(glm::length(open.vertices[i]), 5.0f, 1e-4f);
    // The first ray points 45 degrees to the left, so its x is about -3.54. The outline runs from
    // left to right.
    EXPECT_NEAR(open.vertices[1].x, -5.0f * std::sin(glm::radians(45.0f)), 1e-4f) << "the left edge first";

    // A wall ahead on the right: rays there stop at it, and each outline edge adds two refined points.
    Wall({2.0f, 1.0f, 2.5f}, {2.0f, 2.0f, 0.2f});
    Step();
    const engine::Mesh& cut = *coneFilter->sharedMesh();
    // Each of the two outline edges adds one or two refined points.
    EXPECT_GE(cut.vertices.size(), 47u + 2u);
    EXPECT_LE(cut.vertices.size(), 47u + 4u);
    int shortened = 0;
    // Open rays end at 5, so anything under 4.9 was stopped by the wall.
    for (size_t i = 1; i < cut.vertices.size(); ++i)
        if (glm::length(cut.vertices[i]) < 4.9f) ++shortened;
    EXPECT_GT(shortened, 0);
    for (size_t k = 0; k + 2 < cut.triangles.size(); k += 3) EXPECT_EQ(cut.triangles[k], 0u) << "a fan around the origin";
}

TEST_F(PlayerFOVTest, WhereNothingDrawsTheConeIsNotBuiltButTheViewStillSees) {
    MakeKeeper(5.0f, 90.0f);
    world.SetDrawn(false);
    Dino("Ahead", At(3.0f, 0.0f));
    Step();
    EXPECT_TRUE(coneFilter->sharedMesh()->vertices.empty()) << "no rays cast for a cone nobody sees";
    EXPECT_EQ(VisibleNames(), std::vector<std::string>{"Ahead"});
    world.SetDrawn(true);
    Step();
    EXPECT_FALSE(coneFilter->sharedMesh()->vertices.empty());
}

TEST_F(PlayerFOVTest, EdgeBisectionComparesWithTheFirstCastAndHalvesTowardsTheEdge) {
    MakeKeeper(5.0f, 90.0f);
    Wall({2.0f, 1.0f, 2.5f}, {2.0f, 2.0f, 0.2f});  // spans headings of about 20 to 50 degrees
    Step();
    // One cast on either side of the wall's left edge; the assertions make sure the bisection
    // starts with a clear and a blocked ray.
    ViewCastInfo free = fov->ViewCast(10.0f), blocked = fov->ViewCast(30.0f);
    ASSERT_FALSE(free.hit);
    ASSERT_TRUE(blocked.hit);
    EdgeInfo edge = fov->FindEdge(free, blocked);
    // The wall is 2 wide around x = 2 and 0.2 deep around z = 2.5, so this corner is at (1, 2.4),
    // a heading of about 22.6 degrees.
    float edgeHeading = glm::degrees(std::atan2(1.0f, 2.4f));  // the wall's near left corner
    auto heading = [](glm::vec3 p) { return glm::degrees(std::atan2(p.x, p.z - 0.0f)); };
    // pointA stays on the side of the first cast and pointB on that of the second. Both must end
    // within 1.5 degrees of the corner. Subtracting 1 in y brings the points back to the ground
    // plane.
    EXPECT_LT(heading(edge.pointA - glm::vec3(0, 1, 0)), edgeHeading + 1.5f);
    EXPECT_GT(heading(edge.pointB - glm::vec3(0, 1, 0)), edgeHeading - 1.5f);
    EXPECT_NEAR(glm::length(edge.pointA - glm::vec3(0, 1, 0)), 5.0f, 1e-3f) << "the free side reaches the radius";
    EXPECT_LT(glm::length(edge.pointB - glm::vec3(0, 1, 0)), 4.0f) << "the blocked side stops at the wall";
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(PlayerFOVTest, ADinosaurOnTheKeepersOwnSpotHasNoDirectionAndIsSkipped) {
    MakeKeeper();
    auto* here = Dino("Here", {0, 1, 0});
    auto* ahead = Dino("Ahead", At(3.0f, 0.0f));
    Step();
    EXPECT_EQ(VisibleNames(), std::vector<std::string>{"Ahead"});
    // A dinosaur behind a wall counts as lost from sight, but this one is passed over before that,
    // so it gets no such call.
    EXPECT_EQ(here->lostSight, 0);
    (void)ahead;
}

// A cone of no rays is refused where the content authors it.
TEST(PlayerFOVContentTest, AMeshResolutionGivingNoRayIsAContentError) {
    namespace fs = std::filesystem;
    const testsupport::TempFolder folder;
    const fs::path& root = folder.Path();
    fs::create_directories(root / "templates");
    std::ofstream(root / "templates/Keeper.json")
        << R"({"name": "Keeper", "components": [{"type": "PlayerFOV", "viewAngle": 60, "meshResolution": 0.005}]})";
    engine::ComponentRegistry registry;
    RegisterPlayerContent(registry);
    engine::ContentLoader loader(root, registry);
    try {
        loader.LoadTemplate("templates/Keeper.json");
        ADD_FAILURE() << "expected a content error";
    } catch (const engine::ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("templates/Keeper.json"), std::string::npos) << what;
        EXPECT_NE(what.find("meshResolution"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace game::test
