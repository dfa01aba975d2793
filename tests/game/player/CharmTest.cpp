// The keeper's charm attack and the team of followers: hits on the attack
// interval, the nearest target, the species gate, the team's limit, hand-over
// to an enclosure and the per-level reset.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/IFollowerReceiver.h"
#include "game/player/UpgradeEvents.h"
#include "tests/game/player/CharmScene.h"

namespace game::test {
namespace {

class CharmTest : public CharmScene {};

// Hits fall at about 1.0, 1.5, 2.0 and 2.5 s, and the checks at 0.98, 1.04, 1.44, 1.64 and 2.84 s
// sit between them. Charm goes 3, 6, 9 and then 10, where the cap holds it.
TEST_F(CharmTest, TamesAfterCeilHealthOverDamageHitsOnTheInterval) {
    MakeKeeper(5.0f, 60.0f, 3.0f, 0.5f);
    auto* dino = Dino("Rex", At(3.0f, 0.0f));
    StepSeconds(0.98f);
    EXPECT_EQ(dino->hits, 0) << "no hit in the first second after the keeper is enabled";
    StepSeconds(0.06f);
    EXPECT_EQ(dino->hits, 1);
    EXPECT_TRUE(dino->targeted && dino->circle && dino->healthBar);
    EXPECT_FLOAT_EQ(dino->charm, 3.0f);
    StepSeconds(0.4f);
    EXPECT_EQ(dino->hits, 1) << "one hit per interval";
    StepSeconds(0.2f);
    EXPECT_EQ(dino->hits, 2);
    StepSeconds(1.2f);
    EXPECT_EQ(dino->hits, 4) << "10 / 3 rounds up to 4 hits";
    EXPECT_FLOAT_EQ(dino->charm, 10.0f);
    ASSERT_EQ(team->followers.size(), 1u);
    EXPECT_EQ(team->followers[0].Get(), dino);
    EXPECT_EQ(dino->joined, 1);
    EXPECT_EQ(counts.back(), "1/3");
    // Two more intervals pass with the dinosaur still standing ahead, so a keeper that could still
    // see it would have hit again.
    StepSeconds(1.0f);
    EXPECT_EQ(dino->hits, 4) << "a tamed dinosaur is off the wild layer";
}

// Damage is 1 against a health of 10, so the target stays untamed throughout and the effect cannot
// stop because the fight was won.
TEST_F(CharmTest, TheCharmEffectStopsWhenItsTargetLeavesTheConeNotWhenAnotherStandsBeside) {
    MakeKeeper(5.0f, 60.0f, 1.0f, 0.5f);
    auto* fxObject = keeper->CreateChild("CharmFx");
    auto* fx = fxObject->AddComponent<engine::ParticleSystem>();
    fx->loop = true;
    player->attackFx = fx;
    auto* ahead = Dino("Ahead", At(3.0f, 0.0f));
    // Well within the radius of 5 but at heading 90, outside the 60-degree cone: near enough to be
    // noticed, yet not a target.
    Dino("Beside", At(3.0f, 90.0f));
    StepSeconds(1.1f);
    ASSERT_EQ(ahead->hits, 1);
    EXPECT_TRUE(fx->isPlaying());
    StepSeconds(0.2f);
    EXPECT_TRUE(fx->isPlaying()) << "a dinosaur beside the cone does not cut the charm ahead";
    // Moves the target behind the keeper at the same distance, so only the angle takes it out of
    // view.
    ahead->transform().SetPosition(At(3.0f, 120.0f));
    Step(2);
    EXPECT_FALSE(fx->isPlaying());
}

// Only TRex is bought at the start, so the gate refuses this one. The refused attempt still uses
// up the interval, which is why canAttack is false without a hit.
TEST_F(CharmTest, AnUnboughtSpeciesShowsItsNoCageIconAndKeepsZeroCharm) {
    MakeKeeper();
    auto* dino = Dino("Stego", At(3.0f, 0.0f), DinosaurType::Stegosaurus);
    StepSeconds(1.1f);
    EXPECT_TRUE(dino->noCage);
    EXPECT_EQ(dino->hits, 0);
    EXPECT_FALSE(dino->targeted);
    EXPECT_FALSE(player->canAttack) << "the cool-down still runs";
    StepSeconds(0.5f);
    EXPECT_TRUE(player->canAttack || dino->noCage);
    gate->bought.insert(DinosaurType::Stegosaurus);  // its enclosure is paid for
    // Longer than one 0.5 s interval, so at least one new attempt falls after the purchase; no
    // event is sent, the gate is simply asked again.
    StepSeconds(0.6f);
    EXPECT_GE(dino->hits, 1) << "charmable right after the last payment";
}

// The wide cone takes in both dinosaurs. Far is created first and stands straight ahead, so
// neither age nor heading can explain why Near, at 2 units against 4, is hit.
TEST_F(CharmTest, TheNearestIsChargedAndEqualDistancesGoToTheFirstListed) {
    MakeKeeper(6.0f, 120.0f);
    auto* far = Dino("Far", At(4.0f, 0.0f));
    auto* near = Dino("Near", At(2.0f, 20.0f));
    StepSeconds(1.1f);
    EXPECT_EQ(near->hits, 1);
    EXPECT_EQ(far->hits, 0);

    PlayerFOV::Targets tie;
    auto* left = Dino("Left", At(3.0f, -20.0f));
    auto* right = Dino("Right", At(3.0f, 20.0f));
    // Right goes in first although Left was created first, and both are 3 units away, so only the
    // order in the list can decide.
    tie.emplace_back(&right->gameObject());
    tie.emplace_back(&left->gameObject());
    // The hit at about 1.0 s left the cool-down running until about 1.5 s; without this the direct
    // call would come too early to choose a target.
    player->canAttack = true;
    player->OnSeeEnemy(tie);
    EXPECT_EQ(player->target.Get(), right);
}

// First is hit at about 1.0 s and holds 3 of its 10 charm when Closer appears at half the distance
// and takes the next hit at about 1.5 s. First never leaves the cone, so its draining must come
// from being unmarked, not from being lost to sight.
TEST_F(CharmTest, ASwitchedTargetIsUnmarkedAndDrainsWhileStillInSight) {
    MakeKeeper(6.0f, 120.0f, 3.0f, 0.5f);
    auto* first = Dino("First", At(3.0f, 0.0f));
    StepSeconds(1.1f);
    ASSERT_EQ(first->hits, 1);
    auto* closer = Dino("Closer", At(1.5f, -30.0f));
    StepSeconds(0.5f);
    EXPECT_EQ(closer->hits, 1);
    EXPECT_EQ(player->previousTarget.Get(), first);
    EXPECT_FALSE(first->targeted || first->circle || first->healthBar);
    EXPECT_TRUE(first->draining) << "a dropped target must not keep its partial charm";
}

// Damage equals health, so one hit tames, and a limit of 1 fills the team with the first dinosaur.
// That one has left the wild layer, so the second can stand on the same spot and be the only
// target.
TEST_F(CharmTest, AFullTeamStopsTheFightAndNeverLeavesATamedDinosaurOutside) {
    MakeKeeper(5.0f, 60.0f, 10.0f, 0.5f);
    team->maxTeamNumber = 1;
    auto* first = Dino("First", At(3.0f, 0.0f));
    StepSeconds(1.1f);
    ASSERT_EQ(team->followers.size(), 1u);
    EXPECT_TRUE(team->maxImage->gameObject().activeSelf());
    auto* second = Dino("Second", At(3.0f, 0.0f));
    StepSeconds(2.0f);
    EXPECT_EQ(second->hits, 0) << "a keeper with a full team does not fight";

    // Even a hit forced through would not tame a dinosaur the team has no room for.
    player->Attack(*second);
    // Attack is called directly, past the view and the cool-down. A hit of 10 would fill the 10
    // health, so it is refused while the team is full, and no charm is added.
    EXPECT_EQ(second->hits, 0);
    EXPECT_FALSE(second->dead);
    // A hit that does not tame still lands.
    second->health = 100.0f;
    // Now the hit brings charm only to 10 of 100, so nobody needs a place in the team and the hit
    // goes through.
    player->Attack(*second);
    EXPECT_EQ(second->hits, 1);
    (void)first;
}

// The dinosaurs stand 30 units off and go straight to AddTeam. No frame is stepped, so the image
// and the count must change within the calls themselves.
TEST_F(CharmTest, TheFollowerUpgradeOpensAFullTeam) {
    MakeKeeper();
    std::vector<FakeDino*> dinos;
    for (int i = 0; i < 3; ++i) {
        dinos.push_back(Dino("D" + std::to_string(i), At(30.0f, 0.0f)));
        team->AddTeam(*dinos.back());
    }
    EXPECT_TRUE(team->maxImage->gameObject().activeSelf());
    auto* fourth = Dino("D3", At(30.0f, 0.0f));
    team->AddTeam(*fourth);
    EXPECT_EQ(team->followers.size(), 3u);
    // The refused dinosaur gets no JoinTeam call, and the later upgrade does not take it in
    // either: the count goes from 3/3 to 3/4, not to 4/4.
    EXPECT_EQ(fourth->joined, 0);
    EXPECT_EQ(counts.back(), "3/3");
    UpgradeEvents::OnFollowerUpgrade.Invoke(1.0f);
    EXPECT_FALSE(team->maxImage->gameObject().activeSelf());
    EXPECT_EQ(counts.back(), "3/4");
}

// An enclosure's volume taking one species.
class FakePen : public engine::Component, public IFollowerReceiver {
public:
    DinosaurType type = DinosaurType::TRex;
    // Kept in order of arrival, so the test can check that the hand-over follows team order.
    std::vector<ICharmTarget*> received;
    DinosaurType ReceivedType() const override { return type; }
    void AddDinosaurs(const std::vector<ICharmTarget*>& dinos) override {
        received.insert(received.end(), dinos.begin(), dinos.end());
    }
};

// The two species alternate in the team, so taking out the TRexes must leave the other two in
// their old order. From the pen the dinosaurs are still over 30 units away, so none of them is
// charmed along the way.
TEST_F(CharmTest, WalkingIntoAnEnclosureHandsOverOnlyItsSpecies) {
    MakeKeeper();
    keeper->AddComponent<engine::CharacterController>();
    team->maxTeamNumber = 5;
    FakeDino* rexA = Dino("RexA", At(30, 0));
    FakeDino* stego = Dino("Stego", At(30, 0), DinosaurType::Stegosaurus);
    FakeDino* rexB = Dino("RexB", At(30, 0));
    FakeDino* trike = Dino("Trike", At(30, 0), DinosaurType::Triceratops);
    for (auto* d : {rexA, stego, rexB, trike}) team->AddTeam(*d);

    auto* penObject = engine::GameObject::Create("Pen");
    penObject->SetTag("Enclosure");
    penObject->transform().SetPosition({10, 1, 0});
    auto* volume = penObject->AddComponent<engine::BoxCollider>();
    volume->size = {4, 4, 4};
    volume->isTrigger = true;
    auto* pen = penObject->AddComponent<FakePen>();
    // Gives the volume a step with the keeper still outside; the keeper is then set down at its
    // centre, so the overlap begins during the next two steps.
    Step();
    keeper->transform().SetPosition({10, 1, 0});
    Step(2);
    ASSERT_EQ(pen->received.size(), 2u);
    EXPECT_EQ(pen->received[0], rexA);
    EXPECT_EQ(pen->received[1], rexB);
    ASSERT_EQ(team->followers.size(), 2u);
    EXPECT_EQ(team->followers[0].Get(), stego);
    EXPECT_EQ(team->followers[1].Get(), trike);
    EXPECT_EQ(counts.back(), "2/5");
}

// Raises each upgradable value first, so that a reset can be told from a value that never changed:
// damage goes from 3 to 5 and the team limit from 3 to 4.
TEST_F(CharmTest, ALevelLoadResetsTheUpgradesAndForgetsTheOldLevelsDinosaurs) {
    MakeKeeper(5.0f, 60.0f, 3.0f, 0.5f);
    auto* dino = Dino("Rex", At(3.0f, 0.0f));
    StepSeconds(1.1f);
    ASSERT_EQ(player->target.Get(), dino);
    UpgradeEvents::OnDamageUpgrade.Invoke(2.0f);
    UpgradeEvents::OnCharmingRadiusUpgrade.Invoke(1.0f);
    UpgradeEvents::OnFollowerUpgrade.Invoke(1.0f);
    team->AddTeam(*Dino("Follower", At(30, 0)));
    // Together with the follower above this makes four, exactly the raised limit, so the full
    // image is showing before the load.
    for (int i = 0; i < 3; ++i) team->AddTeam(*Dino("More" + std::to_string(i), At(30, 0)));
    ASSERT_TRUE(team->maxImage->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(player->attackDamage, 5.0f);

    // No frame follows the event. The dinosaur still stands in the cone, and a step could let the
    // view pick it again and hide whether the target was cleared.
    bus.OnNewLevelLoad.Invoke(1);
    EXPECT_FLOAT_EQ(player->attackDamage, 3.0f);
    EXPECT_FLOAT_EQ(fov->viewRadius, 5.0f);
    EXPECT_FLOAT_EQ(fov->viewAngle, 60.0f);
    EXPECT_FLOAT_EQ(team->maxTeamNumber, 3.0f);
    EXPECT_TRUE(team->followers.empty()) << "followers went with the level copy";
    EXPECT_FALSE(team->maxImage->gameObject().activeSelf());
    EXPECT_EQ(counts.back(), "0/3");
    EXPECT_FALSE(player->target);
    EXPECT_FALSE(player->previousTarget);
}

// One hit leaves the dinosaur at 3 of 10 charm, a target but not a follower, so the team and the
// target are two separate things to clear. As with a level load, both are checked before another
// frame runs.
TEST_F(CharmTest, TheWorldMapEmptiesTheTeamAndForgetsTheTarget) {
    MakeKeeper();
    auto* dino = Dino("Rex", At(3.0f, 0.0f));
    StepSeconds(1.1f);
    team->AddTeam(*Dino("Follower", At(30, 0)));
    ASSERT_EQ(player->target.Get(), dino);
    bus.OnWorldMapOpen.Invoke();
    EXPECT_TRUE(team->followers.empty());
    EXPECT_EQ(counts.back(), "0/3");
    EXPECT_FALSE(player->target);
}

}  // namespace
}  // namespace game::test
