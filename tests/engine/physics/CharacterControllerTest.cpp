#include "PhysicsTestScene.h"

namespace engine::test {
namespace {

// A floor whose top is at y = 0 and a keeper standing on it.
class CharacterControllerTest : public PhysicsScene {
protected:
    CharacterControllerTest() {
        floor = Box("Floor", {0, -0.5f, 0}, {100, 1, 100});
        keeper = Object("Keeper", {0, 1.5f, 0});
        controller = keeper->AddComponent<CharacterController>();  // height 2, radius 0.5
        StepPhysics();
    }
    // Runs SimpleMove with speed for the given number of physics steps.
    void Walk(glm::vec3 speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            world.time().inFixedStep = true;  // SimpleMove uses the step's duration
            controller->SimpleMove(speed);
            world.time().inFixedStep = false;
            StepPhysics();
        }
    }
    glm::vec3 Position() const { return keeper->transform().position(); }

    BoxCollider* floor = nullptr;
    GameObject* keeper = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(CharacterControllerTest, FallsOntoTheGroundAndStaysThereUnderGravity) {
    EXPECT_FALSE(controller->isGrounded());
    Walk({0, 0, 0}, 60);
    EXPECT_TRUE(controller->isGrounded());
    float rest = Position().y;
    EXPECT_NEAR(rest, 1.0f + controller->skinWidth, 0.02f);
    Walk({0, 0, 0}, 100);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(Position().y, rest, 1e-3f);

    // Walking across the floor keeps it on the ground at the same height.
    Walk({3, 0, 0}, 50);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(Position().x, 3.0f, 0.05f);
    EXPECT_NEAR(Position().y, rest, 1e-3f);
    EXPECT_NEAR(controller->velocity().x, 3.0f, 0.05f);
}

TEST_F(CharacterControllerTest, FallingSpeedGrowsWithGravity) {
    keeper->transform().SetPosition({0, 30, 0});
    Walk({0, 0, 0}, 50);  // 1 s
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_NEAR(Position().y, 30.0f - 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(controller->velocity().y, -9.81f, 0.3f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallInsteadOfStopping) {
    Box("Wall", {0, 1, 3}, {20, 2, 1});  // its near face at z = 2.5
    Walk({0, 0, 0}, 30);
    Walk({4, 0, 4}, 50);  // diagonally into the wall for 1 s
    glm::vec3 p = Position();
    EXPECT_NEAR(p.z, 2.5f - 0.5f - controller->skinWidth, 0.02f);
    EXPECT_GT(p.x, 3.5f);  // kept going along it
    EXPECT_TRUE(controller->collisionFlags() & CollisionSides);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToStepOffsetOnly) {
    Box("Kerb", {3, 0.1f, 0}, {2, 0.2f, 4});  // 0.2 high
    Box("Ledge", {3, 0.5f, 6}, {2, 1.0f, 4});  // 1 high
    Walk({0, 0, 0}, 30);
    Walk({3, 0, 0}, 50);
    EXPECT_GT(Position().x, 2.7f);  // the kerb's edge costs a little speed
    EXPECT_NEAR(Position().y, 1.2f + controller->skinWidth, 0.05f);

    keeper->transform().SetPosition({0, 1.1f, 6});
    Walk({0, 0, 0}, 30);
    Walk({3, 0, 0}, 50);
    EXPECT_LT(Position().x, 2.0f - 0.5f + 0.01f);
    EXPECT_LT(Position().y, 1.2f);
}

TEST_F(CharacterControllerTest, DisabledControllerStaysPutAndIsTeleportedByItsTransform) {
    Walk({0, 0, 0}, 30);
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({5, 0, 0}), CollisionNone);
    EXPECT_NEAR(Position().x, 0.0f, 1e-5f);
    EXPECT_FALSE(controller->isGrounded());
    keeper->transform().SetPosition({10, 1, -3});
    controller->SetEnabled(true);
    Walk({0, 0, 0}, 30);
    EXPECT_NEAR(Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(Position().z, -3.0f, 1e-4f);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(CharacterControllerTest, PlacedInsideAWallIsPushedOut) {
    Box("Wall", {2, 1, 0}, {2, 2, 20});  // x from 1 to 3
    keeper->transform().SetPosition({1.2f, 1.1f, 0});  // capsule reaches 0.7 to 1.7
    Walk({0, 0, 0}, 5);
    EXPECT_LT(Position().x, 1.0f - 0.5f + 0.01f);
}

TEST_F(CharacterControllerTest, PassesThroughTriggersAndMoversAndReportsTriggers) {
    Box("Spot", {3, 1, 0}, {1, 2, 1}, true);
    Mover("Dino", {6, 1, 0});
    Walk({0, 0, 0}, 30);
    Take();
    Walk({5, 0, 0}, 50);
    EXPECT_NEAR(Position().x, 5.0f, 0.05f);
    Lines lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Keeper Enter Spot"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Keeper Exit Spot"), lines.end());
}

TEST_F(CharacterControllerTest, CapsuleScalesWithItsObject) {
    keeper->transform().SetLocalScale(glm::vec3(1.5f));
    Walk({0, 0, 0}, 60);
    EXPECT_NEAR(Position().y, 1.5f + controller->skinWidth, 0.02f);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A direction made by normalising a zero vector is NaN; a huge one comes
// from a bad speed. Neither may move the keeper anywhere or poison its state.
TEST_F(CharacterControllerTest, MotionThatIsNotFiniteIsIgnored) {
    Walk({0, 0, 0}, 60);
    const glm::vec3 rest = Position();
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    for (const glm::vec3& motion : {glm::vec3(nan, 0, 0), glm::vec3(0, nan, nan), glm::vec3(inf, 0, 0), glm::vec3(0, -inf, 0)}) {
        controller->Move(motion);
        EXPECT_EQ(Position(), rest);
        Walk({nan, 0, 0}, 1);
        EXPECT_EQ(Position(), rest);
        EXPECT_TRUE(controller->isGrounded());
    }
    Walk({3, 0, 0}, 50);
    EXPECT_NEAR(Position().x, rest.x + 3.0f, 0.05f);
}

}  // namespace
}  // namespace engine::test
