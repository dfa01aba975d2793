// A body that falls out of the level is put back at the level's start.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "game/core/FallGuard.h"
#include "game/core/Level.h"
#include "game/core/LevelBounds.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;

namespace {

// Lets its character controller fall, as a walker standing still does.
class Faller : public engine::Component {
public:
    // Even a zero move matters: SimpleMove applies gravity itself, so without this call the
    // controller would hang in the air.
    void FixedUpdate() override { GetComponent<engine::CharacterController>()->SimpleMove({0, 0, 0}); }
};

class FallGuardTest : public fixture::CoreTest {
protected:
    // A level with its start at (3, 0, 4) on a small ground plate and bounds
    // with a kill height of -5.
    void MakeLevel() {
        auto* level = engine::GameObject::Create("Level0(Clone)");
        auto* start = engine::GameObject::Create("StartPos", level);
        start->transform().SetPosition({3, 0, 4});
        level->AddComponent<Level>()->levelStartPos = start;
        auto* ground = engine::GameObject::Create("Ground", level);
        // The plate is 1 high and centred at -0.5, so its top lies at y = 0, level with the start.
        // It covers x from -2 to 8 and z from -1 to 9; bodies placed at x = 40 are well clear of
        // it.
        ground->transform().SetPosition({3, -0.5f, 4});
        ground->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
        auto* bounds = engine::GameObject::Create("Bounds", level);
        bounds->AddComponent<LevelBounds>()->killHeight = -5.0f;
    }
    // Creates a body with a FallGuard and remembers that guard for the test's checks; a second
    // call replaces the remembered one.
    engine::GameObject* Body(const char* name, glm::vec3 at, bool controller) {
        auto* body = engine::GameObject::Create(name);
        // The object stays inactive until it has its position and components, so none of them
        // becomes active on a half-built body at the origin.
        body->SetActive(false);
        body->transform().SetPosition(at);
        if (controller) {
            body->AddComponent<engine::CharacterController>();
            body->AddComponent<Faller>();
        }
        guard = body->AddComponent<FallGuard>();
        body->SetActive(true);
        return body;
    }
    FallGuard* guard = nullptr;
};

TEST_F(FallGuardTest, ABodyBelowTheKillHeightIsPutBackAtTheStartWithAWarning) {
    MakeLevel();
    // Without a controller nothing moves the rock, so its height of -5.5 stays exact and one step
    // is enough for the guard to act.
    auto* rock = Body("Rock", {40, -5.5f, 0}, false);
    engine::LogCapture log;
    Step();
    // The start is (3, 0, 4) and the guard's height above it is left at its default, which puts
    // the rock 1 higher.
    EXPECT_EQ(rock->transform().position(), glm::vec3(3, 1, 4));
    EXPECT_TRUE(log.Contains("Rock fell out of the level (height -5.5, below -5); put back at the start position"))
        << ::testing::PrintToString(log.Texts(engine::LogLevel::Warning));
    EXPECT_EQ(guard->rescues, 1);

    // Just above the kill height nothing happens.
    rock->transform().SetPosition({40, -4.9f, 0});
    Step(5);
    EXPECT_FLOAT_EQ(rock->transform().position().y, -4.9f);
    EXPECT_EQ(guard->rescues, 1);
}

TEST_F(FallGuardTest, AFallingCharacterLandsAtTheStartWithoutItsFallSpeed) {
    MakeLevel();
    auto* walker = Body("Keeper", {40, 2, 0}, true);  // beside the ground: it falls
    // Differs from the resting height of about 1.0 checked below, so the walker must really drop
    // and land after being put back.
    guard->heightAboveStart = 1.2f;
    engine::LogCapture log;
    Step(150);  // 3 s: it falls past -5 and is put back
    // A walker that kept its fall speed could pass through the plate, fall again and be rescued a
    // second time.
    EXPECT_EQ(guard->rescues, 1) << "put back once and then it stood";
    const glm::vec3 p = walker->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.z, 4.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 0.1f) << "standing on the ground at the start, not through it";
    auto warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // Only the start of the message is compared, because the exact height depends on the step in
    // which the walker crosses the limit.
    EXPECT_EQ(warnings[0].rfind("Keeper fell out of the level (height -", 0), 0u) << warnings[0];
}

TEST_F(FallGuardTest, AnAgentIsWarpedOntoTheMeshAtTheStart) {
    MakeLevel();
    auto* floor = engine::GameObject::Create("Floor");
    floor->transform().SetPosition({3, -0.1f, 4});
    // The floor is 0.2 high and centred at -0.1, so its walkable top is at y = 0. The surface must
    // exist before the mesh is built from it.
    floor->AddComponent<engine::NavMeshSurface>()->size = {10, 0.2f, 10};
    engine::NavMesh::Build();
    auto* dino = Body("Dino", {40, -7, 0}, false);
    auto* agent = dino->AddComponent<engine::NavMeshAgent>();
    Step();
    EXPECT_EQ(guard->rescues, 1);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(dino->transform().position().x, 3.0f, 0.3f);
    // A plain body ends up 1 above the start, while the agent must end at mesh height, near 0. The
    // tolerance of 0.3 allows for the mesh not matching the floor exactly.
    EXPECT_NEAR(dino->transform().position().y, 0.0f, 0.3f) << "on the mesh, not above it";
    EXPECT_NEAR(dino->transform().position().z, 4.0f, 0.3f);
}

// MakeLevel is not called here, so there are neither bounds nor a start position. The kill height
// falls back to the default, and the rock must stay at -50 without a warning.
TEST_F(FallGuardTest, WithoutALevelThereIsNowhereToGoBackToAndNothingHappens) {
    auto* rock = Body("Rock", {0, -50, 0}, false);
    EXPECT_FLOAT_EQ(FallGuard::KillHeight(), LevelBounds::DefaultKillHeight);
    engine::LogCapture log;
    Step(3);
    EXPECT_FLOAT_EQ(rock->transform().position().y, -50.0f);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
