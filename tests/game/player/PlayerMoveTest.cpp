#include "KeeperScene.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/player/UpgradeEvents.h"

namespace game::test {
namespace {

using K = SpecialDinosaurType;
// The order does not pick the first mount: tests using this list expect the Velociraptor, third
// here, to be current at the start.
const std::vector<K> AllMounts = {K::Trex, K::Triceratops, K::Velociraptor, K::Oviraptor, K::Brachiosaurus};

// Finds a mount by the number of its kind, so the names under dinos must be built from the same
// enum values.
GameObject* MountOf(GameObject* dinos, K kind) { return dinos->FindChild("Mount" + std::to_string(static_cast<int>(kind))); }

using PlayerMoveTest = KeeperScene;

TEST_F(PlayerMoveTest, SmallDeflectionMovesWithoutTurningOrCountingAsMoving) {
    MakeKeeper({-10, 1.2f, 0}, AllMounts);
    // Yaw 90 faces +x, which leaves a quarter turn to watch once the stick points to +z.
    body->transform().SetRotation(QuatFromEuler({0, 90, 0}));
    StartPlay();
    Run(0.5);  // settle on the ground
    const float startX = keeper->transform().position().x;

    Steer({0.1f, 0});
    Run(1.0);
    EXPECT_FALSE(move->isMoving);
    EXPECT_NEAR(Heading(), 90.0f, 0.01f);
    // Speed 5 times deflection 0.1 for one second makes half a unit.
    EXPECT_NEAR(keeper->transform().position().x - startX, 5.0f * 0.1f, 0.05f);  // still walks, slowly
    EXPECT_NEAR(move->characterAnim->GetFloat("velocity"), 0.1f, 1e-3f);

    // Up the stick: the body swings smoothly round to face +z.
    Steer({0, 0.8f});
    // A single step, so that the turn is caught on its way and not after it has ended.
    world.Step(Dt);
    EXPECT_TRUE(move->isMoving);
    // The tolerance is just over one 0.02 s step, so the stamp may be one step behind the clock
    // but not two.
    EXPECT_NEAR(move->lastMoveTime, world.time().time, 0.021);
    float partway = Heading();
    EXPECT_LT(partway, 90.0f);
    // One step takes a fifth of the remaining angle, so 90 degrees become about 72.
    EXPECT_GT(partway, 45.0f);  // 10 x 0.02 of the way per step
    Run(2.0);
    EXPECT_NEAR(Heading(), 0.0f, 0.5f);
    // At speed 5 and deflection 0.8 two seconds cover about 8 units, well past the 5 asked for.
    EXPECT_GT(keeper->transform().position().z, 5.0f);
}

// StartPlay is never called here, so even full deflection for a second must leave the keeper in
// place.
TEST_F(PlayerMoveTest, NothingMovesBeforeTheStartOfPlay) {
    MakeKeeper({-10, 1.2f, 0}, AllMounts);
    world.Step(Dt);
    joystick->SetVisible(false);  // as authored: the stick shows at the start
    Run(0.5);
    // Taken after the half second of settling, so movement from landing is not counted.
    const glm::vec3 before = keeper->transform().position();
    Steer({1, 0});
    Run(1.0);
    EXPECT_NEAR(keeper->transform().position().x, before.x, 1e-3f);
    EXPECT_FALSE(move->isMoving);
}

TEST_F(PlayerMoveTest, CrossingIntoTheWildMountsOnceAndDropsTheStackBackInsideDismounts) {
    MakeKeeper({-3, 1.2f, 0}, AllMounts);
    StartPlay();
    Run(0.5);
    Carry(3);
    // Copied before the border is crossed, because the mount empties currentStack. A Ref turns
    // false once its object is destroyed, which is how the meat's end is seen below.
    std::vector<Ref<GameObject>> meat(stack->currentStack.begin(), stack->currentStack.end());
    GameObject* raptor = MountOf(dinos, K::Velociraptor);
    ASSERT_EQ(move->dinosaur.Get(), raptor);

    WalkTo(0.3f);
    world.Step(Dt);
    ASSERT_EQ(zoomEvents.size(), 1u);
    EXPECT_EQ(zoomEvents[0], PlayerCameraState::SmallMount);
    EXPECT_TRUE(move->riding);
    // riding flips at once, while changingMount stays set until the change has run out, about 1.1
    // s after the crossing.
    EXPECT_TRUE(move->changingMount);
    EXPECT_TRUE(stack->IsEmpty());  // dropped the moment the mount begins
    EXPECT_TRUE(raptor->activeSelf());
    EXPECT_EQ(move->anim.Get(), move->dinoAnim.Get());
    EXPECT_TRUE(move->characterAnim->GetBool("isSitting"));

    Run(0.3);
    for (auto& m : meat) EXPECT_FALSE(m);  // gone 0.25 s later
    Run(0.8);
    EXPECT_FALSE(move->changingMount);
    // The body hangs under the mount's seat by the end of the change, and from then on the
    // dinosaur carries it.
    EXPECT_EQ(body->transform().parent(), move->mountPos.Get());
    Run(2.0);  // riding on in the wild starts nothing more
    EXPECT_EQ(zoomEvents.size(), 1u);
    EXPECT_GT(keeper->transform().position().x, 5.0f);

    WalkTo(-0.3f);
    world.Step(Dt);
    ASSERT_EQ(zoomEvents.size(), 2u);
    EXPECT_EQ(zoomEvents[1], PlayerCameraState::OnFoot);
    EXPECT_FALSE(move->riding);
    // Getting off re-parents the body at once, but the raptor stays visible until the change ends
    // and is hidden only then.
    EXPECT_EQ(body->transform().parent(), &keeper->transform());
    EXPECT_TRUE(raptor->activeSelf());
    Run(1.1);
    EXPECT_FALSE(raptor->activeSelf());
    EXPECT_FALSE(move->changingMount);
    EXPECT_EQ(body->transform().localPosition(), glm::vec3(0.0f));
    // anim points at whichever animator is driven now: the dinosaur's while riding, the keeper's
    // own again on foot.
    EXPECT_EQ(move->anim.Get(), move->characterAnim.Get());
    EXPECT_FALSE(move->characterAnim->GetBool("isSitting"));
    EXPECT_EQ(zoomEvents.size(), 2u);
}

TEST_F(PlayerMoveTest, MountSizeDecidesTheZoomState) {
    struct Case {
        K kind;
        PlayerCameraState state;
    } cases[] = {{K::Oviraptor, PlayerCameraState::SmallMount},
                 {K::Velociraptor, PlayerCameraState::SmallMount},
                 {K::Brachiosaurus, PlayerCameraState::LargeMount},
                 {K::Trex, PlayerCameraState::LargeMount},
                 {K::Triceratops, PlayerCameraState::LargeMount}};
    MakeKeeper({-3, 1.2f, 0}, AllMounts);
    StartPlay();
    Run(0.5);
    for (auto c : cases) {
        move->ChangeRidingDino(c.kind);
        // Cleared after the change of kind and before the walk, so the one event counted below
        // comes from this crossing. It also drops the OnFoot event left by the previous pass.
        zoomEvents.clear();
        WalkTo(0.5f);
        // 1.2 s outlasts the mount change, so the walk back does not begin in the middle of it.
        Run(1.2);
        ASSERT_EQ(zoomEvents.size(), 1u) << static_cast<int>(c.kind);
        EXPECT_EQ(zoomEvents[0], c.state) << static_cast<int>(c.kind);
        EXPECT_TRUE(MountOf(dinos, c.kind)->activeSelf());
        // Ends each pass on foot, since the next kind can raise a mount event only by crossing
        // again.
        WalkTo(-0.5f);
        Run(1.2);
    }
}

TEST_F(PlayerMoveTest, ChangingToAKindWithoutAMountChangesAndStoresNothing) {
    // Comes before MakeKeeper because the riding kind is stored under a key for each level, and
    // the first mount is written while the keeper is made.
    PlayerData::SetCurrentLevel(2);
    MakeKeeper({-3, 1.2f, 0}, {K::Velociraptor, K::Trex});
    const std::string key = PreferenceKeys::RidingDinoIndex(2);
    // The fallback of -7 differs from the expected 3, so a missing key cannot pass for a stored
    // one.
    EXPECT_EQ(Preferences::GetInt(key, -7), 3);  // written when the keeper took its first mount
    // With the key gone, its absence at the end proves that the refused change wrote nothing.
    Preferences::DeleteKey(key);
    GameObject* before = move->dinosaur.Get();
    move->ChangeRidingDino(K::Brachiosaurus);
    EXPECT_EQ(move->dinosaur.Get(), before);
    EXPECT_EQ(move->CurrentRidingDinoType(), K::Velociraptor);
    EXPECT_FALSE(Preferences::HasKey(key));
}

// On foot the choice moves the dinosaur reference and the stored number, but the new mount stays
// hidden. It is the next crossing that shows it and seats the body on it.
TEST_F(PlayerMoveTest, ChangingOnFootOnlyStoresTheKindUntilTheNextMount) {
    MakeKeeper({-3, 1.2f, 0}, AllMounts);
    StartPlay();
    Run(0.5);
    move->ChangeRidingDino(K::Trex);
    GameObject* trex = MountOf(dinos, K::Trex);
    EXPECT_EQ(Preferences::GetInt(PreferenceKeys::RidingDinoIndex(0), 3), 1);
    EXPECT_EQ(move->dinosaur.Get(), trex);
    EXPECT_FALSE(trex->activeSelf());
    EXPECT_FLOAT_EQ(move->jumpHeight, 1.1f);
    WalkTo(0.5f);
    Run(1.2);
    EXPECT_TRUE(trex->activeSelf());
    EXPECT_FALSE(MountOf(dinos, K::Velociraptor)->activeSelf());
    EXPECT_EQ(body->transform().parent(), &trex->FindChild("Seat")->transform());
}

TEST_F(PlayerMoveTest, ChangingWhileRidingSwapsTheShownMount) {
    MakeKeeper({-3, 1.2f, 0}, AllMounts);
    StartPlay();
    Run(0.5);
    WalkTo(0.5f);
    Run(1.5);
    // The stick is let go and the keeper given 0.1 s to stop, so the swap happens while it stands
    // on its mount.
    Release();
    Run(0.1);
    GameObject* raptor = MountOf(dinos, K::Velociraptor);
    GameObject* ovi = MountOf(dinos, K::Oviraptor);
    ASSERT_TRUE(raptor->activeSelf());
    // No step follows, so the swap of mounts, the new seat and the new animator must all be in
    // place when the call returns.
    move->ChangeRidingDino(K::Oviraptor);
    EXPECT_TRUE(ovi->activeSelf());
    EXPECT_FALSE(raptor->activeSelf());
    // The mount taken off show is also squashed to the hidden height, besides being deactivated.
    EXPECT_FLOAT_EQ(raptor->transform().localScale().y, PlayerMove::HiddenScale);
    EXPECT_EQ(body->transform().parent(), &ovi->FindChild("Seat")->transform());
    EXPECT_NEAR(body->transform().localPosition().x, 0.0f, 1e-5f);
    EXPECT_EQ(move->anim.Get(), ovi->GetComponent<Animator>());

    // The same kind again keeps it on show.
    move->ChangeRidingDino(K::Oviraptor);
    EXPECT_TRUE(ovi->activeSelf());
}

TEST_F(PlayerMoveTest, PlacementAlwaysStandsAtHeightOne) {
    MakeKeeper({-3, 1.2f, 0}, AllMounts);
    world.Step(Dt);
    // Disabled first, so the check below shows that placing the character switches the movement
    // back on.
    move->SetEnabled(false);
    // The height of 5 is dropped in favour of 1, while x and z are taken as given.
    move->PlaceCharacter({10, 5, -3});
    EXPECT_EQ(keeper->transform().position(), glm::vec3(10, 1, -3));
    EXPECT_EQ(keeper->transform().localScale(), glm::vec3(1.1f));
    EXPECT_TRUE(move->enabled());
    EXPECT_TRUE(keeper->GetComponent<CharacterController>()->enabled());
}

// Losing focus writes x, z and a flag for the level. A new keeper takes the position only when its
// own level's flag is set: saved in 0 and started in 1, it stays at its authored -12. Level -1
// gets a flag too, yet is not restored.
TEST_F(PlayerMoveTest, PositionSavedOnFocusLossIsRestoredOnlyWithThatLevelsFlag) {
    struct Case {
        int storedLevel;  // where the keeper left
        int nextLevel;    // where the game starts again
        bool restored;
    } cases[] = {{0, 0, true}, {0, 1, false}, {-1, -1, false}};
    for (auto c : cases) {
        // Wipes the flags of the previous case, which would otherwise decide this one.
        Preferences::DeleteAll();
        PlayerData::SetCurrentLevel(c.storedLevel);
        PlayerMove* first = MakeKeeper({-4, 1.2f, 7}, AllMounts);
        world.Step(Dt);
        world.SendApplicationFocus(false);
        EXPECT_EQ(Preferences::GetInt(PreferenceKeys::PositionSaved(c.storedLevel), 0), 1);
        EXPECT_FLOAT_EQ(Preferences::GetFloat(PreferenceKeys::LastX), -4.0f);
        EXPECT_FLOAT_EQ(Preferences::GetFloat(PreferenceKeys::LastZ), 7.0f);
        Destroy(&first->gameObject());
        // The step lets the destroyed keeper go before a second one is made.
        world.Step(Dt);

        PlayerData::SetCurrentLevel(c.nextLevel);
        MakeKeeper({-12, 1.2f, -2}, AllMounts);
        world.Step(Dt);
        glm::vec3 p = keeper->transform().position();
        // Height is left out of the comparison, as only x and z are saved.
        if (c.restored)
            EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(-4, 7)), 1e-3f) << c.storedLevel << " -> " << c.nextLevel;
        else
            EXPECT_NEAR(p.x, -12.0f, 0.01f) << c.storedLevel << " -> " << c.nextLevel;
        Destroy(keeper);
        world.Step(Dt);
    }
}

// A stored position that is no place (NaN, infinite) is refused with a line:
// the keeper and the camera stay where the level put them.
TEST_F(PlayerMoveTest, ANonFiniteSavedPositionIsRefusedWithALine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {{nan, 3.0f}, {3.0f, nan}, {inf, 0.0f}, {0.0f, -inf}, {nan, nan}};
    for (auto [x, z] : cases) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
        Preferences::DeleteAll();
        PlayerData::SetCurrentLevel(0);
        Preferences::SetInt(PreferenceKeys::PositionSaved(0), 1);
        Preferences::SetFloat(PreferenceKeys::LastX, x);
        Preferences::SetFloat(PreferenceKeys::LastZ, z);
        engine::LogCapture log;
        MakeKeeper({-12, 1.2f, -2}, AllMounts);
        world.Step(Dt);
        const glm::vec3 p = keeper->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(p.x, -12.0f, 0.01f);
        auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is not a place in the park; the keeper starts at the level's start"), std::string::npos)
            << errors[0];
        Destroy(keeper);
        world.Step(Dt);
    }
}

TEST_F(PlayerMoveTest, SpeedUpgradesAddUpAndResetToTheAuthoredSpeed) {
    MakeKeeper({-3, 1.2f, 0}, AllMounts);
    // The house replays a level's speed while the keeper still waits for the
    // start of play, so the upgrade reaches a keeper that cannot move yet.
    move->SetEnabled(false);
    UpgradeEvents::OnSpeedUpgrade.Invoke(1.5f);
    move->SetEnabled(true);
    UpgradeEvents::OnSpeedUpgrade.Invoke(0.5f);
    // 5 + 1.5 + 0.5 = 7. The level counts the upgrades, while speedAmount holds just the latest
    // one.
    EXPECT_FLOAT_EQ(move->speed, 7.0f);
    EXPECT_EQ(move->speedLevel, 2);
    EXPECT_FLOAT_EQ(move->speedAmount, 0.5f);
    move->ResetUpgrades();
    EXPECT_FLOAT_EQ(move->speed, 5.0f);
    EXPECT_EQ(move->speedLevel, 0) << "the new level's house replays its own speed levels";
}


TEST_F(PlayerMoveTest, AMountCutShortByDeactivatingTheKeeperDoesNotBlockLaterCrossings) {
    MakeKeeper({-3, 1.2f, 0}, AllMounts);
    StartPlay();
    Run(0.5);
    WalkTo(0.3f);
    world.Step(Dt);
    ASSERT_TRUE(move->changingMount);
    // About a third of the 1.1 s change has run when the keeper is hidden.
    Run(0.3);
    // Hiding the keeper stops the mount routine half way.
    keeper->SetActive(false);
    world.Step(Dt);
    keeper->SetActive(true);
    Run(1.0);
    // Coming back to life must not raise the mount event a second time.
    ASSERT_EQ(zoomEvents.size(), 1u);

    WalkTo(-0.3f);
    world.Step(Dt);
    ASSERT_EQ(zoomEvents.size(), 2u) << "walking back into the park dismounts";
    EXPECT_EQ(zoomEvents[1], PlayerCameraState::OnFoot);
    EXPECT_FALSE(move->riding);
    Run(1.1);
    EXPECT_FALSE(move->changingMount);
}

}  // namespace
}  // namespace game::test
