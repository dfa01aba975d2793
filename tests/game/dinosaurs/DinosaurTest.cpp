// Taming: charm received, drained, the transitions of being tamed, the
// tutorial milestone and the mounts made from dinosaurs.
#include <cmath>

#include "DinoScene.h"
#include "engine/content/EngineMethods.h"
#include "engine/tween/Tween.h"
#include "game/player/RidingDino.h"
#include "game/player/TeamManager.h"

namespace game::test {
namespace {

// Takes one wild raptor with a health of 10 through charm, drain and taming, and reads the results
// from the dinosaur, its brain, its agent and its overhead interface. TakeDamage adds charm to
// currentHealth and tames when that reaches health, while StartReplenishing takes the charm away
// again in timed steps. The tests move time on with Step and Run, so immediate effects are checked
// right after a call and tweened or delayed ones after a Run.
class DinosaurTest : public DinoScene {
protected:
    DinosaurTest() {
        // The tutorial test binds GameObject.SetActive by its name, which relies on the engine's
        // methods being registered.
        RegisterEngineMethods();
        Ground();
        raptor = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 4)));
        Step();
    }
    // The eyes show the charm: their scale goes from 0 up to eyesLocalScale in proportion to
    // currentHealth / health. With 0.3 as full size, a charm of 3 out of 10 gives 0.09.
    float Eyes() const { return raptor.dino->eyes->transform().localScale().x; }
    Dino raptor;
};

TEST_F(DinosaurTest, CreationCopiesTheSpeciesAndStartsUncharmedAndWild) {
    Dinosaur& d = *raptor.dino;
    EXPECT_EQ(d.type, DinosaurType::Velociraptor);
    EXPECT_EQ(d.health, 10.0f);
    EXPECT_EQ(d.runSpeed, 6.0f);
    EXPECT_EQ(d.currentHealth, 0.0f);
    // The authored size is kept here although the eyes themselves are at 0, because the charm
    // display scales up toward it.
    EXPECT_EQ(d.eyesLocalScale, glm::vec3(0.3f));
    EXPECT_EQ(Eyes(), 0.0f);
    EXPECT_EQ(raptor.object->layer(), Dinosaur::WildLayer);
    EXPECT_TRUE(d.isTameable);
    EXPECT_FALSE(d.isDead);
    ASSERT_NE(d.dinoMat, nullptr);
    // With a shared material, one targeted dinosaur's flash would show on the others using it.
    EXPECT_NE(d.dinoMat, &body) << "the body flashes on its own material";
    EXPECT_EQ(d.dinoMat->GetFloat(Dinosaur::FresnelPower), 0.0f);
    // Creation closes the interface with pop-outs, so the elements are switched off only once
    // those have run.
    Run(0.5);
    EXPECT_FALSE(raptor.ui->healthBar->activeSelf());
    EXPECT_FALSE(raptor.ui->targetImage->activeSelf());
}

TEST_F(DinosaurTest, CharmAddsUpAndTamesOnceAtFullCharm) {
    int caught = 0;
    Dinosaur* caughtOne = nullptr;
    // The event is static and outlives this test, while the handler captures locals by reference.
    // It must be removed by its token before they go out of scope.
    auto token = Dinosaur::OnDinosaurCatch().Add([&](Dinosaur& d) {
        ++caught;
        caughtOne = &d;
    });
    // Three doses of 3 make 9 and stay below 10. The fourth would make 12, is cut to 10, and is
    // the one that fires the catch event.
    for (float expected : {3.0f, 6.0f, 9.0f}) {
        raptor.dino->TakeDamage(3.0f);
        EXPECT_FLOAT_EQ(raptor.dino->currentHealth, expected);
        EXPECT_FLOAT_EQ(Eyes(), expected / 10.0f * 0.3f);
        EXPECT_EQ(caught, 0);
    }
    raptor.dino->TakeDamage(3.0f);
    EXPECT_EQ(raptor.dino->currentHealth, 10.0f) << "capped at health";
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(caughtOne, raptor.dino);
    raptor.dino->TakeDamage(3.0f);
    EXPECT_EQ(caught, 1) << "a tamed dinosaur is not tamed again";
    Dinosaur::OnDinosaurCatch().Remove(token);
}

TEST_F(DinosaurTest, TamingMakesAFriendlyFollowerOnTheTamedLayer) {
    // Marked by hand so that the check below shows taming clearing the mark, not finding it
    // already clear.
    raptor.dino->targeted = true;
    raptor.dino->TakeDamage(10.0f);
    Dinosaur& d = *raptor.dino;
    EXPECT_EQ(raptor.object->layer(), Dinosaur::TamedLayer);
    EXPECT_FALSE(d.isTameable);
    EXPECT_FALSE(d.isDead) << "an ordinary dinosaur is revived at once";
    EXPECT_FALSE(d.targeted);
    EXPECT_FALSE(d.tamingCollider->enabled());
    EXPECT_TRUE(raptor.brain->isFriendlyDino);
    EXPECT_TRUE(raptor.agent->enabled());
    EXPECT_TRUE(d.CharacterController()->enabled());
    // The follower moves by its agent, so the brain's obstacle has to be off while the agent is
    // on.
    EXPECT_FALSE(raptor.brain->obstacle->enabled());
    EXPECT_EQ(raptor.agent->obstacleAvoidanceType, ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    EXPECT_TRUE(raptor.bar->GetBool("isFinished"));
    EXPECT_EQ(d.dinoMat->GetFloat(Dinosaur::FresnelPower), 0.0f);
}

// Counted from the taming: at 0.2 s there are no hearts yet; at 0.7 s the hearts are out and the
// circle is gone while the bar remains; at 1.5 s the bar is gone too, as its close begins at 1 s
// and takes 0.4 s.
TEST_F(DinosaurTest, OnTamingTheCircleGoesAtOnceTheBarASecondLaterAndHeartsFollow) {
    Run(0.5);  // the closing pop-outs of creation are over
    raptor.ui->OpenHealthBar(true);
    raptor.ui->OpenTargetCircle(true);
    Run(0.5);
    ASSERT_TRUE(raptor.ui->healthBar->activeSelf());
    raptor.dino->TakeDamage(10.0f);
    Run(0.2);
    EXPECT_FALSE(raptor.ui->heartFollow->activeSelf()) << "hearts come 0.25 s after taming";
    Run(0.5);
    EXPECT_FALSE(raptor.ui->targetImage->activeSelf()) << "popped out within 0.4 s";
    EXPECT_TRUE(raptor.ui->healthBar->activeSelf());
    EXPECT_TRUE(raptor.ui->heartFollow->activeSelf());
    Run(0.8);
    EXPECT_FALSE(raptor.ui->healthBar->activeSelf()) << "closed 1 s after taming, popped out 0.4 s later";
}

TEST_F(DinosaurTest, ATamedDinosaurJoinsTheKeepersTeamAndASpecialOneDoesNot) {
    GameObject* keeperObject = Keeper({0, 0, 30});
    // The team has to exist before the charm is full, because joining happens inside that
    // TakeDamage call: the followers are counted with no step in between.
    auto* team = keeperObject->AddComponent<TeamManager>();
    raptor.object->transform().SetEulerAngles({0, 80, 0});
    raptor.dino->TakeDamage(10.0f);
    ASSERT_EQ(team->followers.size(), 1u);
    // The team holds its followers as ICharmTarget. The cast brings the dinosaur to the same base
    // type before the addresses are compared.
    EXPECT_EQ(team->followers[0].Get(), static_cast<ICharmTarget*>(raptor.dino));
    EXPECT_NEAR(glm::length(glm::eulerAngles(raptor.object->transform().rotation())), 0.0f, 1e-4f) << "straightened";

    Dino alpha = MakeDino({8, 0, 8}, Pattern(Square({8, 0, 8}, 3)), nullptr, true, "Alpha");
    Step();
    // The same full dose as the raptor got, but the special flag given to MakeDino keeps this one
    // out, so the count stays at the raptor's 1.
    alpha.dino->TakeDamage(10.0f);
    EXPECT_EQ(team->followers.size(), 1u);
}

TEST_F(DinosaurTest, TheKeepersMarkingsShowAndHideTheInterfaceAndDrainOnLosingSight) {
    Run(0.5);
    // A charm of 4 out of 10 leaves something to drain without taming.
    raptor.dino->TakeDamage(4.0f);
    raptor.dino->MarkTargeted();
    EXPECT_TRUE(raptor.dino->targeted);
    EXPECT_TRUE(raptor.ui->healthBar->activeSelf());
    EXPECT_TRUE(raptor.ui->targetImage->activeSelf());
    Run(1.0);
    raptor.dino->UnmarkTargeted();
    EXPECT_FALSE(raptor.dino->targeted);
    EXPECT_TRUE(raptor.dino->replenishing) << "a dropped target drains even while it stays in sight";
    Run(0.5);
    EXPECT_FALSE(raptor.ui->targetImage->activeSelf());
    raptor.dino->MarkTargeted();
    raptor.dino->ShowNoCageIcon();
    Run(0.5);
    EXPECT_TRUE(raptor.ui->noCageIcon->activeSelf());
    raptor.dino->LoseSight();
    EXPECT_FALSE(raptor.dino->targeted);
    EXPECT_TRUE(raptor.dino->replenishing);
    // Whatever charm is left drains in ten steps 0.1 s apart, about 0.9 s in all. The rest of the
    // 2 s covers the icon's one-second close delay and the pop-outs.
    Run(2.0);
    EXPECT_EQ(raptor.dino->currentHealth, 0.0f);
    EXPECT_FALSE(raptor.ui->noCageIcon->activeSelf());
    EXPECT_FALSE(raptor.ui->healthBar->activeSelf());
}

TEST_F(DinosaurTest, ALeftDinosaurDrainsInEqualStepsToExactlyZeroAndClosesItsBar) {
    Run(0.5);
    raptor.ui->OpenHealthBar(true);
    raptor.dino->TakeDamage(6.0f);
    raptor.dino->StartReplenishing();
    EXPECT_TRUE(raptor.dino->replenishing);
    std::vector<float> charm;
    // Each value is read before time moves on, so entry 0 already lacks the immediate first step:
    // 6 - 0.6 = 5.4, then 4.8, down to 0.6 at entry 8. Twelve rounds carry on past the tenth step,
    // which must end at 0.
    for (int i = 0; i < 12; ++i) {
        charm.push_back(raptor.dino->currentHealth);
        Run(0.1);
    }
    // First step at once, then one every 0.1 s.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(charm[static_cast<size_t>(i)], 6.0f - 0.6f * static_cast<float>(i + 1), 1e-4f) << i;
    EXPECT_EQ(raptor.dino->currentHealth, 0.0f) << "exactly 0, no remainder";
    EXPECT_FALSE(raptor.dino->replenishing);
    Run(0.5);
    EXPECT_FALSE(raptor.ui->healthBar->activeSelf());
    EXPECT_EQ(Eyes(), 0.0f);
}

TEST_F(DinosaurTest, DrainStepsFollowHealthAndReplenishSpeed) {
    // health / healthReplenishSpeed equal steps, t = healthReplenishSpeed / health
    // seconds apart, whatever the charm the drain starts from.
    struct Case {
        float health, speed, charm;
        int steps;
    };
    // Example {10, 2, 7, 5}: 10 / 2 = 5 steps of 7 * 2 / 10 = 1.4, set 0.2 s apart. Charms such as
    // 2.9 and 0.7 check that float rounding leaves no remainder that would need an extra step.
    for (Case c : {Case{10, 1, 6, 10}, Case{10, 2, 7, 5}, Case{4, 1, 3, 4}, Case{3, 1, 2.9f, 3}, Case{50, 1, 0.7f, 50}}) {
        auto species = Species(DinosaurType::Oviraptor, c.health);
        Dino d = MakeDino({5, 0, 5}, Pattern(Square({5, 0, 5}, 3)), species.get());
        d.dino->healthReplenishSpeed = c.speed;
        Step();
        d.dino->TakeDamage(c.charm);
        d.dino->StartReplenishing();
        // Begins with the charm after the immediate first step, not with the full dose, so the
        // number of entries equals the number of steps.
        std::vector<float> values{d.dino->currentHealth};
        const double start = world.time().time;
        double zeroAt = -1;
        // The longest drain here is 49 gaps of 0.02 s, just under 1 s, so 3 s would also reveal
        // changes after it should have ended.
        while (world.time().time - start < 3.0) {
            Step();
            // An entry is added only when the value differs from the last one, so two steps
            // falling into one frame would count as one and fail the check on the number of steps.
            if (d.dino->currentHealth != values.back()) values.push_back(d.dino->currentHealth);
            if (zeroAt < 0 && d.dino->currentHealth == 0.0f) zeroAt = world.time().time - start;
        }
        const std::string what = std::to_string(c.health) + "/" + std::to_string(c.speed);
        ASSERT_EQ(static_cast<int>(values.size()), c.steps) << what << ": the first step comes at once";
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_NEAR(values[i - 1] - values[i], c.charm * c.speed / c.health, 1e-4f) << what << " step " << i;
        EXPECT_EQ(values.back(), 0.0f) << what;
        const double t = c.speed / c.health;
        // There is one gap fewer than there are steps, as the first step costs no time: health 4
        // at speed 1 gives 3 gaps of 0.25 s, so zero comes no earlier than 0.75 s. The small
        // tolerance absorbs rounding in the clock.
        EXPECT_GE(zeroAt, t * (c.steps - 1) - 1e-6) << what;
        EXPECT_LE(zeroAt, t * (c.steps - 1) + Dt * c.steps) << what << ": at most a frame late per step";
        // Removed within this pass because the species it was given by raw pointer is freed at the
        // end of it.
        world.Destroy(d.object);
        Step();
    }
}

TEST_F(DinosaurTest, TargetingFreezesADrainAndTheNextCharmAddsToWhatIsLeft) {
    raptor.dino->TakeDamage(6.0f);
    raptor.dino->StartReplenishing();
    Run(0.25);
    const float left = raptor.dino->currentHealth;
    EXPECT_LT(left, 6.0f);
    raptor.dino->targeted = true;
    raptor.dino->StopReplenishing();
    Run(1.0);
    EXPECT_EQ(raptor.dino->currentHealth, left);
    EXPECT_FALSE(raptor.dino->replenishing);
    // About 4.2 of the 6 is left after three steps of 0.6, so adding 3 stays below 10 and the cap
    // cannot hide a wrong sum.
    raptor.dino->TakeDamage(3.0f);
    EXPECT_FLOAT_EQ(raptor.dino->currentHealth, left + 3.0f);
}

TEST_F(DinosaurTest, ADrainStopsByItselfWhenTargeted) {
    raptor.dino->TakeDamage(6.0f);
    raptor.dino->StartReplenishing();
    Run(0.15);
    // StopReplenishing is deliberately not called: the running drain has to notice the mark itself
    // at its next step, and 0.2 s is enough as steps are 0.1 s apart.
    raptor.dino->targeted = true;
    Run(0.2);
    const float left = raptor.dino->currentHealth;
    EXPECT_GT(left, 0.0f);
    EXPECT_FALSE(raptor.dino->replenishing);
    Run(0.5);
    EXPECT_EQ(raptor.dino->currentHealth, left);
}

TEST_F(DinosaurTest, TamingDuringADrainEndsTheDrain) {
    raptor.dino->TakeDamage(6.0f);
    raptor.dino->StartReplenishing();
    Run(0.25);
    // What is left plus 10 passes full charm, so this tames. A drain still running would pull the
    // charm below 10 during the 2 s that follow.
    raptor.dino->TakeDamage(10.0f);
    EXPECT_FALSE(raptor.dino->replenishing);
    Run(2.0);
    EXPECT_EQ(raptor.dino->currentHealth, 10.0f);
}

TEST_F(DinosaurTest, OnlyOneDrainRunsAndATamedDinosaurNeverDrains) {
    raptor.dino->TakeDamage(6.0f);
    raptor.dino->StartReplenishing();
    raptor.dino->StartReplenishing();
    Run(0.05);
    // 5.4 is 6 less a single step of 0.6; a second drain taking its own first step would have left
    // 4.8.
    EXPECT_NEAR(raptor.dino->currentHealth, 5.4f, 1e-4f) << "the second drain ended at once";

    Dino other = MakeDino({6, 0, 0}, Pattern(Square({6, 0, 0}, 3)));
    Step();
    other.dino->TakeDamage(10.0f);
    other.dino->StartReplenishing();
    EXPECT_FALSE(other.dino->replenishing);
    Run(0.5);
    EXPECT_EQ(other.dino->currentHealth, 10.0f);
}

TEST_F(DinosaurTest, TheBodyFlashesInATriangleWaveOnlyWhileTargeted) {
    Material* m = raptor.dino->dinoMat;
    Run(0.1);
    EXPECT_EQ(m->GetFloat(Dinosaur::FresnelPower), 0.0f);
    raptor.dino->targeted = true;
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Step();
        // The expected wave follows the world's clock, not the moment of targeting. It rises from
        // 0 to 1 in a third of a second and falls back in the next: at 0.5 s, x is 1.5, which is
        // past the peak, so the power is 2 - 1.5 = 0.5.
        float x = static_cast<float>(world.time().time) * 3.0f;
        float phase = std::fmod(x, 2.0f);
        EXPECT_NEAR(m->GetFloat(Dinosaur::FresnelPower), phase <= 1 ? phase : 2 - phase, 1e-4f);
        lo = std::min(lo, m->GetFloat(Dinosaur::FresnelPower));
        hi = std::max(hi, m->GetFloat(Dinosaur::FresnelPower));
    }
    // The loop has to cover a whole period of 2/3 s to come near both ends. The margins of 0.1 are
    // there because a frame seldom lands exactly on a peak or a zero.
    EXPECT_LT(lo, 0.1f);
    EXPECT_GT(hi, 0.9f);
    raptor.dino->targeted = false;
    Step();
    EXPECT_EQ(m->GetFloat(Dinosaur::FresnelPower), 0.0f);
}

TEST_F(DinosaurTest, ASpecialDinosaurStaysDeadAddsNoNewcomerAndClosesItsEyes) {
    Dino alpha = MakeDino({8, 0, 8}, Pattern(Square({8, 0, 8}, 3)), nullptr, true, "Alpha");
    Step();
    // A partial dose opens the eyes part of the way, so the 0 at the end shows them closing and
    // not merely never opened.
    alpha.dino->TakeDamage(4.0f);
    const size_t before = world.FindObjectsOfType<Dinosaur>(true).size();
    alpha.dino->TakeDamage(10.0f);
    EXPECT_TRUE(alpha.dino->isDead);
    EXPECT_FALSE(alpha.dino->isTameable);
    // An ordinary dinosaur's newcomer appears inside the TakeDamage call, so the counts can be
    // compared without a step between.
    EXPECT_EQ(world.FindObjectsOfType<Dinosaur>(true).size(), before);
    Run(2.0);
    EXPECT_EQ(alpha.dino->eyes->transform().localScale().x, 0.0f);
}

TEST_F(DinosaurTest, TheTutorialActionRunsUntilTheMilestonesSayOtherwise) {
    struct Case {
        int visitorLeft, caught, saved;
        bool runs;
    };
    // The action runs while the first visitor has not left and the caught and saved milestones are
    // not both set. One milestone alone, {0, 1, 0} or {0, 0, 1}, does not stop it; both together
    // do, and so does a departed visitor in {1, 0, 0}.
    for (Case c : {Case{0, 0, 0, true}, Case{0, 1, 0, true}, Case{0, 0, 1, true}, Case{0, 1, 1, false},
                   Case{1, 0, 0, false}}) {
        Preferences::SetInt(Constants::IsFirstVisitorLeaved, c.visitorLeft);
        Preferences::SetInt(Constants::IsTutorialDinoCaught, c.caught);
        Preferences::SetInt(Constants::IsTutorialDinoSaved, c.saved);
        GameObject* flag = GameObject::Create("Flag");
        // Starts switched off, so that finding it on afterwards proves the bound SetActive(true)
        // ran.
        flag->SetActive(false);
        Dino d = MakeDino({3, 0, -3}, Pattern(Square({3, 0, -3}, 2)));
        Binding b;
        b.target = flag;
        b.method = "GameObject.SetActive";
        b.argument = true;
        d.dino->tutorialAction.bindings.push_back(b);
        Step();
        d.dino->TakeDamage(10.0f);
        EXPECT_EQ(flag->activeSelf(), c.runs) << c.visitorLeft << c.caught << c.saved;
        // Running the action also records the catch. When it does not run, the stored value stays
        // as it was: 1 for {0, 1, 1} and 0 for {1, 0, 0}.
        EXPECT_EQ(Preferences::GetInt(Constants::IsTutorialDinoCaught), c.runs ? 1 : c.caught);
        world.Destroy(flag);
        world.Destroy(d.object);
        Run(0.1);
    }
}

TEST_F(DinosaurTest, ResetTransformStraightensTheModel) {
    raptor.object->transform().SetEulerAngles({0, 70, 10});
    // The child gets a turn of its own, because straightening only the root would leave the model
    // askew below it.
    raptor.object->transform().GetChild(0)->SetEulerAngles({5, 30, 0});
    raptor.dino->ResetTransform();
    EXPECT_NEAR(glm::length(glm::eulerAngles(raptor.object->transform().rotation())), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::eulerAngles(raptor.object->transform().GetChild(0)->rotation())), 0.0f, 1e-4f);
}

TEST_F(DinosaurTest, AMountMadeFromADinosaurTakesItsSeatAndDropsItsBehaviour) {
    GameObject* mount = GameObject::Create("MountRaptor");
    // Built while inactive because RidingDino takes the seat, jump height, animator and renderer
    // from the Dinosaur when the object is switched on; all of them must be in place by then.
    mount->SetActive(false);
    auto* d = mount->AddComponent<Dinosaur>();
    d->baseData = data.get();
    d->jumpHeight = 1.25f;
    GameObject* seat = GameObject::Create("Seat", mount);
    d->mountPos = &seat->transform();
    GameObject* model = GameObject::Create("Model", mount);
    auto* anim = model->AddComponent<Animator>();
    anim->SetController(&dinoController);
    auto* r = model->AddComponent<MeshRenderer>();
    d->rend = r;
    auto* ride = mount->AddComponent<RidingDino>();
    mount->SetActive(true);
    EXPECT_EQ(ride->jumpHeight, 1.25f);
    EXPECT_EQ(ride->mountPos.Get(), &seat->transform());
    EXPECT_EQ(ride->anim.Get(), anim);
    EXPECT_EQ(ride->rend.Get(), r);
    // The copied values are there as soon as the object is active, but the Dinosaur's removal is
    // checked only after a step.
    Step();
    EXPECT_EQ(mount->GetComponent<Dinosaur>(), nullptr);
    EXPECT_NE(mount->GetComponent<RidingDino>(), nullptr);
}

}  // namespace
}  // namespace game::test
