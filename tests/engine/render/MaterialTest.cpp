/*
 * Checks which material values a renderer ends up drawing with. Two rocks share one material;
 * material() gives a renderer its own instance, while a property block overrides values without
 * one, and the Effective...() calls return the result after both. Further tests cover copied
 * objects, renderers with no material, and tweens that change a material over game time.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() {
        dissolve.name = "Rock";
        dissolve.shader = "Dissolve";
        dissolve.floats = {{"_Clip", 0.0f}};
        first = MakeRock("Rock A");
        second = MakeRock("Rock B");
    }
    // The rocks point at the fixture's material itself, so a change to it shows on each rock that
    // has no instance or block of its own for that value.
    MeshRenderer* MakeRock(const std::string& name) {
        auto* o = GameObject::Create(name);
        o->AddComponent<MeshFilter>()->meshName = "Box";
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(&dissolve);
        return r;
    }

    World world;
    Material dissolve;
    MeshRenderer* first = nullptr;
    MeshRenderer* second = nullptr;
};

TEST_F(MaterialTest, InstanceParametersChangeOneRendererOnly) {
    Material* own = first->material();
    // The first call to material() makes the instance and puts it in the shared slot, so calling
    // it only to read already separates the renderer from the shared asset.
    ASSERT_NE(own, &dissolve);
    EXPECT_EQ(own->name, "Rock (Instance)");
    EXPECT_EQ(first->material(), own) << "one instance per renderer, made once";
    EXPECT_EQ(first->sharedMaterial(), own) << "the renderer now draws its instance";
    own->SetFloat("_Clip", 0.7f);
    EXPECT_FLOAT_EQ(first->EffectiveFloat("_Clip"), 0.7f);
    EXPECT_FLOAT_EQ(second->EffectiveFloat("_Clip"), 0.0f);
    EXPECT_FLOAT_EQ(dissolve.GetFloat("_Clip"), 0.0f);
    // Changing the shared asset reaches the renderers still using it.
    dissolve.SetFloat("_Clip", 0.2f);
    EXPECT_FLOAT_EQ(second->EffectiveFloat("_Clip"), 0.2f);
    EXPECT_FLOAT_EQ(first->EffectiveFloat("_Clip"), 0.7f);
}

TEST_F(MaterialTest, CopyOfAnObjectMakesItsOwnInstance) {
    first->material()->SetFloat("_Clip", 0.5f);
    GameObject* copy = world.Instantiate(first->gameObject());
    auto* copied = copy->GetComponent<MeshRenderer>();
    EXPECT_FLOAT_EQ(copied->EffectiveFloat("_Clip"), 0.5f) << "the copy starts as the original looked";
    // The copy draws with the original's instance without owning it. Its own call to material()
    // then makes a second instance, which is why the original stays at 0.5.
    EXPECT_FALSE(copied->HasInstance());
    copied->material()->SetFloat("_Clip", 0.9f);
    EXPECT_FLOAT_EQ(first->EffectiveFloat("_Clip"), 0.5f);
    // The original's instance outlives the original for the copy that shares it.
    world.Destroy(&second->gameObject());
    world.Destroy(&first->gameObject());
    world.Step(0.02f);
    GameObject* again = world.Instantiate(*copy);
    EXPECT_FLOAT_EQ(again->GetComponent<MeshRenderer>()->EffectiveFloat("_Clip"), 0.9f);
}

TEST_F(MaterialTest, PropertyBlockOverridesWithoutAnInstance) {
    MaterialPropertyBlock block;
    first->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetVector("_Tiling", {1.0f, 4.0f, 0.0f, 0.0f});
    block.SetFloat("_Clip", 1.0f);
    first->SetPropertyBlock(block);
    EXPECT_FALSE(first->HasInstance());
    // A value in the block wins over the material. The other rock has no such vector anywhere and
    // reads zeros.
    EXPECT_EQ(first->EffectiveVector("_Tiling"), glm::vec4(1.0f, 4.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(first->EffectiveFloat("_Clip"), 1.0f);
    EXPECT_FLOAT_EQ(second->EffectiveFloat("_Clip"), 0.0f);
    EXPECT_EQ(second->EffectiveVector("_Tiling"), glm::vec4(0.0f));
    // The block is a copy: changing the local one afterwards changes nothing.
    block.SetFloat("_Clip", 0.3f);
    EXPECT_FLOAT_EQ(first->EffectiveFloat("_Clip"), 1.0f);
}

TEST_F(MaterialTest, ColourIsTheColorVectorAndCarriesOpacity) {
    // The fixture sets only _Clip, so _Color is there from the start.
    EXPECT_TRUE(dissolve.HasProperty("_Color"));
    EXPECT_TRUE(dissolve.HasProperty("_Clip"));
    EXPECT_FALSE(dissolve.HasProperty("_FresnelPower"));
    dissolve.SetColor("_Color", {1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_FLOAT_EQ(dissolve.opacity(), 0.5f);
    // The second rock has no instance and therefore follows the shared material at once.
    EXPECT_EQ(second->EffectiveColor(), glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
}

TEST_F(MaterialTest, RendererWithoutMaterialGetsAWhiteInstance) {
    auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    EXPECT_EQ(bare->EffectiveColor(), glm::vec4(1.0f));
    Material* m = bare->material();
    ASSERT_NE(m, nullptr);
    // Writes to the new instance only; a second renderer without a material still reads 0.
    m->SetFloat("_FresnelPower", 1.0f);
    auto* other = GameObject::Create("Bare 2")->AddComponent<MeshRenderer>();
    EXPECT_FLOAT_EQ(other->EffectiveFloat("_FresnelPower"), 0.0f) << "the default material itself is untouched";
}

TEST_F(MaterialTest, FloatTweenRunsOnGameTimeAndDiesWithItsMaterial) {
    Material* own = first->material();
    // Linear easing makes the halfway value predictable: 25 steps of 0.02 are 0.5 of the 1 second,
    // so about 0.5.
    RenderTweens::MaterialFloat(*own, "_Clip", 1.0f, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 25; ++i) world.Step(0.02f);
    EXPECT_NEAR(own->GetFloat("_Clip"), 0.5f, 0.03f);
    // Kill() takes the tween's target and returns how many tweens it stopped. The 30 steps after
    // it would have carried a living tween to 1.0, so staying below 0.55 shows that it has
    // stopped.
    EXPECT_EQ(Tweens::Kill(own), 1);
    for (int i = 0; i < 30; ++i) world.Step(0.02f);
    EXPECT_LT(own->GetFloat("_Clip"), 0.55f);
    RenderTweens::MaterialFade(*own, 0.0f, 0.5f);
    // Runs a little past the half-second fade, so the end value is reached exactly.
    world.Run(0.6, 0.02f);
    EXPECT_FLOAT_EQ(own->opacity(), 0.0f);
}

}  // namespace
}  // namespace engine
