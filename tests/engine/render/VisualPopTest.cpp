// What was just bought pops into view: while its Animator plays the pop
// state, everything drawn below grows from nothing past its size and settles,
// about the middle of its footprint; its transforms never change.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VisualPop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

AnimatorController PopController() {
    AnimatorController c;
    AnimatorParameter wobble;
    wobble.name = "wobble";
    wobble.type = AnimatorParameterType::Trigger;
    c.parameters = {wobble};
    AnimatorLayer base;
    base.defaultState = "Still";
    AnimatorState still, pop;
    still.name = "Still";
    still.length = 1.0f;
    still.loop = true;
    pop.name = "Wobble";
    pop.clip = "wobble";
    pop.length = 0.6f;
    base.states = {still, pop};
    AnimatorTransition in, out;
    in.from = std::string(kAnyState);
    in.to = "Wobble";
    in.conditions = {{"wobble", AnimatorConditionMode::If, 0.0f}};
    out.from = "Wobble";
    out.to = "Still";
    out.hasExitTime = true;
    out.exitTime = 1.0f;
    base.transitions = {in, out};
    c.layers = {base};
    return c;
}

TEST(VisualPopTest, TheTileGrowsPastItsSizeAndSettlesWithoutMovingAnything) {
    World world;
    world.GetSystem<RenderSystem>();
    AnimatorController controller = PopController();
    GameObject* tile = GameObject::Create("Fountain");
    auto* animator = tile->AddComponent<Animator>();
    animator->SetController(&controller);
    auto* pop = tile->AddComponent<VisualPop>();
    GameObject* basin = GameObject::Create("Basin", tile);
    basin->transform().SetLocalPosition({3.5f, 0.3f, 9.0f});
    basin->transform().SetLocalScale({2.2f, 0.6f, 2.2f});
    basin->AddComponent<MeshFilter>()->meshName = "Box";
    basin->AddComponent<MeshRenderer>();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(pop->scale(), 1.0f) << "standing still it is drawn as it is";

    animator->SetTrigger("wobble");
    float smallest = 10.0f, largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(1.0f / 60.0f);
        smallest = std::min(smallest, pop->scale());
        largest = std::max(largest, pop->scale());
        EXPECT_EQ(basin->transform().position(), glm::vec3(3.5f, 0.3f, 9.0f)) << "only the picture grows";
        EXPECT_EQ(basin->transform().lossyScale(), glm::vec3(2.2f, 0.6f, 2.2f));
    }
    EXPECT_LT(smallest, 0.3f) << "it grows from nearly nothing";
    EXPECT_GT(largest, 1.05f) << "past its size";
    EXPECT_EQ(pop->scale(), 1.0f) << "and settles at its size";
    // About the footprint's middle on the ground: the basin's foot stays put.
    EXPECT_NEAR(pop->pivot().x, 3.5f, 1e-4f);
    EXPECT_NEAR(pop->pivot().y, 0.0f, 1e-4f);
    EXPECT_NEAR(pop->pivot().z, 9.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
