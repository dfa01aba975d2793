// The charm beam: stretched and turned towards the dinosaur being charmed,
// its material tier following the damage levels bought on this park level.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/core/BusSystem.h"
#include "game/dinosaurs/AttackFX.h"
#include "game/player/UpgradeEvents.h"
#include "tests/game/player/CharmScene.h"

namespace game::test {
namespace {

class AttackFXTest : public ::testing::Test {
protected:
    AttackFXTest() {
        // The beam reads its stored level when it is created, so the preferences are switched to
        // memory before any object is made. The fixture then starts at level 0 with the first
        // material.
        engine::Preferences::UseMemory();
        for (auto& m : mats) m = std::make_unique<engine::Material>();
        keeper = engine::GameObject::Create("Keeper");
        keeper->transform().SetPosition({0, 1, 0});
        auto* beam = keeper->CreateChild("Beam");
        // The beam stays inactive while fxParticle and upgradeMats are filled in, so its
        // activation at the end finds them set.
        beam->SetActive(false);
        renderer = beam->AddComponent<engine::MeshRenderer>();
        fx = beam->AddComponent<AttackFX>();
        fx->fxParticle = renderer;
        for (auto& m : mats) fx->upgradeMats.emplace_back(m.get());
        beam->SetActive(true);
        fx->SetPlayer(keeper->transform());
    }
    ~AttackFXTest() override { engine::Preferences::UseMemory(); }

    engine::World world;
    BusSystem bus;
    std::unique_ptr<engine::Material> mats[3];
    engine::GameObject* keeper = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    AttackFX* fx = nullptr;
};

TEST_F(AttackFXTest, TiersChangeAtFiveAndTen) {
    // Both sides of each border are covered: 4 gives 0 and 5 gives 1, 9 gives 1 and 10 gives 2.
    // Level 25 shows the cap: the tier stays at 2, the last index of the three materials.
    struct Case {
        int level, tier;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {25, 2}};
    for (auto c : cases) EXPECT_EQ(AttackFX::Tier(c.level), c.tier) << c.level;
}

TEST_F(AttackFXTest, TheFifthDamageLevelSwitchesToTheSecondMaterialAndIsStored) {
    EXPECT_EQ(renderer->sharedMaterial(), mats[0].get());
    for (int i = 0; i < 4; ++i) UpgradeEvents::OnDamageUpgrade.Invoke(1.0f);
    EXPECT_EQ(renderer->sharedMaterial(), mats[0].get());
    UpgradeEvents::OnDamageUpgrade.Invoke(1.0f);
    EXPECT_EQ(renderer->sharedMaterial(), mats[1].get());
    EXPECT_EQ(engine::Preferences::GetInt("attackFxLevel"), 5);
}

TEST_F(AttackFXTest, EnteringALevelAgainDoesNotRaiseTheTier) {
    // Four levels bought; each level start replays them after the load's reset.
    for (int start = 0; start < 3; ++start) {
        // Without the reset, three starts of four upgrades would add up to level 12, which is tier
        // 2 and the third material.
        bus.OnNewLevelLoad.Invoke(0);
        for (int i = 0; i < 4; ++i) UpgradeEvents::OnDamageUpgrade.Invoke(1.0f);
    }
    EXPECT_EQ(fx->level, 4);
    EXPECT_EQ(renderer->sharedMaterial(), mats[0].get());
}

TEST_F(AttackFXTest, AStoredLevelIsReadWhenCreated) {
    // The fixture's own beam has already read level 0, so the value is stored first and a second
    // beam built after it. Level 7 lies between 5 and 9, hence mats[1].
    engine::Preferences::SetInt("attackFxLevel", 7);
    auto* beam = keeper->CreateChild("Beam2");
    beam->SetActive(false);
    auto* r = beam->AddComponent<engine::MeshRenderer>();
    auto* other = beam->AddComponent<AttackFX>();
    other->fxParticle = r;
    for (auto& m : mats) other->upgradeMats.emplace_back(m.get());
    beam->SetActive(true);
    EXPECT_EQ(other->level, 7);
    EXPECT_EQ(r->sharedMaterial(), mats[1].get());
}

TEST_F(AttackFXTest, TheBeamStretchesAndTurnsToTheTargetUntilItIsTamed) {
    auto* dino = engine::GameObject::Create("Rex")->AddComponent<FakeDino>();
    // Same height as the keeper, 4.5 away at a heading of 0.6 radians, so the expected length
    // scale is 0.06 * 4.5 = 0.27.
    dino->transform().SetPosition(glm::vec3(4.5f * std::sin(0.6f), 1.0f, 4.5f * std::cos(0.6f)));
    fx->SetTarget(*dino);
    world.Step(0.02f);
    EXPECT_NEAR(fx->transform().localScale().z, 0.06f * 4.5f, 1e-4f);
    glm::vec3 forward = fx->transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "turned in the ground plane only";
    EXPECT_NEAR(std::atan2(forward.x, forward.z), 0.6f, 1e-4f);

    dino->dead = true;
    // A beam still following would now measure 0.06 * 10 = 0.6 and point straight ahead.
    dino->transform().SetPosition({0, 1, 10});
    world.Step(0.02f);
    EXPECT_NEAR(fx->transform().localScale().z, 0.06f * 4.5f, 1e-4f) << "left as it was";
}

}  // namespace
}  // namespace game::test
