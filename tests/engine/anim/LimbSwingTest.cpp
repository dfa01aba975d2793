// A figure's parts posed by the state its Animator plays, on the virtual
// clock: a walk swings the legs against each other, stopping eases them back
// to the pose they were authored in, and nothing but the named parts moves.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/LimbSwing.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

AnimatorController WalkController() {
    AnimatorController c;
    AnimatorParameter moving;
    moving.name = "isMoving";
    moving.type = AnimatorParameterType::Bool;
    c.parameters = {moving};
    AnimatorLayer base;
    base.defaultState = "Idle";
    AnimatorState idle, walk;
    idle.name = idle.clip = "Idle";
    idle.length = 2.0f;
    idle.loop = true;
    walk.name = walk.clip = "Walk";
    walk.length = 0.8f;
    walk.loop = true;
    base.states = {idle, walk};
    AnimatorTransition go, stop;
    go.from = "Idle";
    go.to = "Walk";
    go.conditions = {{"isMoving", AnimatorConditionMode::If, 0.0f}};
    stop.from = "Walk";
    stop.to = "Idle";
    stop.conditions = {{"isMoving", AnimatorConditionMode::IfNot, 0.0f}};
    base.transitions = {go, stop};
    c.layers = {base};
    return c;
}

// The forward swing of a part about x, in degrees.
float SwingDegrees(const Transform& t) { return glm::degrees(2.0f * std::asin(std::clamp(t.localRotation().x, -1.0f, 1.0f))); }

class LimbSwingTest : public ::testing::Test {
protected:
    LimbSwingTest() {
        body = GameObject::Create("Body");
        animator = body->AddComponent<Animator>();
        animator->SetController(&controller);
        legL = GameObject::Create("LegL", body);
        legR = GameObject::Create("LegR", body);
        torso = GameObject::Create("Torso", body);
        other = GameObject::Create("Back", body);
        legL->transform().SetLocalPosition({-0.15f, -0.4f, 0});
        legR->transform().SetLocalPosition({0.15f, -0.4f, 0});
        other->transform().SetLocalPosition({0, 0.1f, -0.5f});
        swing = body->AddComponent<LimbSwing>();
        swing->animator = animator;
        LimbMotion l{"Walk", "LegL", {1, 0, 0}, 30.0f, 0.0f, 1.0f, 0.25f};
        LimbMotion r{"Walk", "LegR", {1, 0, 0}, 30.0f, 0.0f, 1.0f, 0.75f};
        LimbMotion bob{"Walk", "Torso", {1, 0, 0}, 0.0f, 0.05f, 2.0f, 0.25f};
        LimbMotion missing{"Walk", "Tail", {1, 0, 0}, 30.0f, 0.0f, 1.0f, 0.0f};
        swing->motions = {l, r, bob, missing};
        swing->blendSpeed = 1000.0f;  // follows at once, so the pose reads exactly
    }
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += 1.0f / 60.0f) world.Step(1.0f / 60.0f);
    }

    World world;
    AnimatorController controller = WalkController();
    GameObject *body = nullptr, *legL = nullptr, *legR = nullptr, *torso = nullptr, *other = nullptr;
    Animator* animator = nullptr;
    LimbSwing* swing = nullptr;
};

TEST_F(LimbSwingTest, AWalkSwingsTheLegsAgainstEachOtherAndStoppingRestsThem) {
    Seconds(0.5f);
    EXPECT_NEAR(SwingDegrees(legL->transform()), 0.0f, 1e-3f) << "standing: the authored pose";
    animator->SetBool("isMoving", true);
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(1.0f / 60.0f);
        const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        if (!state.IsName("Walk")) continue;
        const float t = state.normalizedTime;
        const float expected = 30.0f * std::sin(2.0f * 3.14159265f * (t + 0.25f));
        ASSERT_NEAR(SwingDegrees(legL->transform()), expected, 0.5f) << "frame " << frame;
        ASSERT_NEAR(SwingDegrees(legR->transform()), -expected, 0.5f) << "the other leg swings the other way";
        ASSERT_NEAR(torso->transform().localPosition().y, 0.05f * std::sin(2.0f * 3.14159265f * (2.0f * t + 0.25f)), 1e-3f);
        widest = std::max(widest, std::abs(SwingDegrees(legL->transform())));
    }
    EXPECT_GT(widest, 29.0f) << "a whole walk reaches the full swing";
    EXPECT_EQ(legL->transform().localPosition(), glm::vec3(-0.15f, -0.4f, 0)) << "a swing turns, it does not move the hip";
    EXPECT_EQ(other->transform().localPosition(), glm::vec3(0, 0.1f, -0.5f)) << "parts not named stay";
    EXPECT_EQ(other->transform().localRotation(), glm::quat(1, 0, 0, 0));

    animator->SetBool("isMoving", false);
    Seconds(0.2f);
    EXPECT_NEAR(SwingDegrees(legL->transform()), 0.0f, 0.1f) << "idle eases back to the authored pose";
    EXPECT_NEAR(torso->transform().localPosition().y, 0.0f, 1e-3f);
}

TEST_F(LimbSwingTest, ThePoseEasesInAtTheBlendSpeedAndHoldsWhenTheClockStops) {
    swing->blendSpeed = 5.0f;
    animator->SetBool("isMoving", true);
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // One frame into the walk the leg wants nearly its full swing, and has
    // gone 1 - e^(-5/60) of the way there.
    const float wanted = 30.0f * std::sin(2.0f * 3.14159265f * (animator->GetCurrentAnimatorStateInfo(0).normalizedTime + 0.25f));
    ASSERT_GT(wanted, 25.0f);
    EXPECT_NEAR(SwingDegrees(legL->transform()), wanted * (1.0f - std::exp(-5.0f / 60.0f)), 0.3f);
    const glm::quat held = legL->transform().localRotation();
    world.Step(0.0f);  // a paused frame
    EXPECT_EQ(legL->transform().localRotation(), held);
}

}  // namespace
}  // namespace engine
