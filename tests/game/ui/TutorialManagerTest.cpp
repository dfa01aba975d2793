// The tutorial's steps: where a start resumes, how a step ends and hands the
// arrow on, special steps played once, and steps whose target has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "game/park/TilePurchase.h"
#include "game/ui/ProgressTutorial.h"
#include "game/ui/TutorialAutoUnlock.h"
#include "tests/game/ui/TutorialFixture.h"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;
using engine::Preferences;

class TutorialManagerTest : public TutorialFixture {};

TEST_F(TutorialManagerTest, ARestartDuringAStepStartsItAgainOneFrameAfterTheFirst) {
    TutorialStep* a = MakeStep("A");
    TutorialStep* b = MakeStep("B");
    TutorialStep* c = MakeStep("C");
    Preferences::SetInt("TUTORIAL_PROGRESS_STEP", 2);
    TutorialManager* m = MakeManager({a, b, c});
    EXPECT_EQ(m->tutorialProgress, 2);
    Step();  // the manager's first frame
    EXPECT_TRUE(log.empty()) << "every listener gets a frame to subscribe";
    Step();
    EXPECT_EQ(log, Strings{"start:C"});
    EXPECT_EQ(arrow->targetTransform.Get(), c->arrowTarget.Get());
    EXPECT_TRUE(arrow->isOnTutorial);
}

TEST_F(TutorialManagerTest, TheLastStepEndsTheTutorialForGoodAndHandsTheArrowBack) {
    TutorialStep* a = MakeStep("A");
    TutorialStep* b = MakeStep("B");
    Preferences::SetInt("TUTORIAL_PROGRESS_STEP", 1);
    TutorialManager* m = MakeManager({a, b});
    Step(2);
    m->NextStep();
    EXPECT_EQ(log, (Strings{"start:B", "done:B"}));
    EXPECT_EQ(Preferences::GetInt("TUTORIAL_PROGRESS_STEP"), -1);
    EXPECT_TRUE(m->IsFinished());
    EXPECT_FALSE(arrow->isOnTutorial);
    EXPECT_EQ(arrow->targetTransform.Get(), &purchaseTarget->transform()) << "back to the next thing to buy";
    m->NextStep();
    EXPECT_EQ(log.size(), 2u) << "nothing is left to complete";

    // A later start activates nothing.
    engine::Destroy(&m->gameObject());
    Step();
    log.clear();
    MakeManager({a, b});
    Step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(arrow->isOnTutorial);
}

// The moment a step waits for may come again later (a second taming), or a
// step's own completion channels may ask to complete it once more: only the
// step that runs moves on, and only once.
TEST_F(TutorialManagerTest, OnlyTheRunningStepCompletesAndOnlyOnce) {
    TutorialStep* a = MakeStep("A");
    TutorialStep* b = MakeStep("B");
    TutorialStep* c = MakeStep("C");
    TutorialManager* m = MakeManager({a, b, c});
    a->onComplete.front()->Subscribe([m] { m->NextStep(); });
    Step(2);
    m->CompleteStep(1);
    EXPECT_EQ(m->tutorialProgress, 0) << "B is not running yet";
    m->CompleteStep(0);
    EXPECT_EQ(m->tutorialProgress, 1) << "A's own completion asked for one more step; refused";
    EXPECT_EQ(log, (Strings{"start:A", "done:A", "start:B"}));
    EXPECT_EQ(Preferences::GetInt("TUTORIAL_PROGRESS_STEP"), 1);
    m->CompleteStep(0);
    EXPECT_EQ(m->tutorialProgress, 1);
}

// A step whose target was bought or destroyed is passed over with a line
// saying so; the arrow never points at nothing.
struct GoneCase {
    const char* name;
    void (*make)(engine::GameObject& target);
};

class GoneTargetTest : public TutorialFixture, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneTargetTest, IsPassedOverAtTheStartAndWhileItsStepRuns) {
    TutorialStep* a = MakeStep("A");
    TutorialStep* b = MakeStep("B");
    TutorialStep* c = MakeStep("C");
    GetParam().make(a->arrowTarget->gameObject());
    engine::LogCapture lines;
    TutorialManager* m = MakeManager({a, b, c});
    Step(3);
    EXPECT_EQ(log, Strings{"start:B"}) << "A is never started";
    EXPECT_EQ(arrow->targetTransform.Get(), b->arrowTarget.Get());
    EXPECT_EQ(Preferences::GetInt("TUTORIAL_PROGRESS_STEP"), 1);
    EXPECT_TRUE(lines.Contains("TutorialManager: step 0 is passed over: its target is bought or gone"));

    // B's target goes while B runs: B ends and C starts.
    GetParam().make(b->arrowTarget->gameObject());
    Step(2);
    EXPECT_EQ(log, (Strings{"start:B", "done:B", "start:C"}));
    EXPECT_EQ(arrow->targetTransform.Get(), c->arrowTarget.Get());
    EXPECT_EQ(m->tutorialProgress, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GoneTargetTest,
    ::testing::Values(GoneCase{"Destroyed", [](engine::GameObject& t) { engine::Destroy(&t); }},
                      GoneCase{"Hidden", [](engine::GameObject& t) { t.SetActive(false); }},
                      GoneCase{"Bought", [](engine::GameObject& t) { t.AddComponent<TilePurchase>()->SetIsPurchased(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialManagerTest, ATutorialWhoseEveryStepIsGoneFinishes) {
    TutorialStep* a = MakeStep("A");
    engine::Destroy(&a->arrowTarget->gameObject());
    TutorialManager* m = MakeManager({a});
    Step(3);
    EXPECT_TRUE(m->IsFinished());
    EXPECT_EQ(Preferences::GetInt("TUTORIAL_PROGRESS_STEP"), -1);
    EXPECT_TRUE(log.empty());
}

struct StoredCase {
    const char* name;
    int stored;
    int expected;  // the step it goes on from
    const char* error;
};

class StoredProgressTest : public TutorialFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredProgressTest, OutsideTheListIsAnErrorAndTheTutorialGoesOn) {
    TutorialStep* a = MakeStep("A");
    TutorialStep* b = MakeStep("B");
    Preferences::SetInt("TUTORIAL_PROGRESS_STEP", GetParam().stored);
    engine::LogCapture lines;
    TutorialManager* m = MakeManager({a, b});
    Step(2);
    EXPECT_EQ(m->tutorialProgress, GetParam().expected);
    EXPECT_EQ(Preferences::GetInt("TUTORIAL_PROGRESS_STEP"), GetParam().expected);
    EXPECT_TRUE(lines.ContainsError(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredProgressTest,
    ::testing::Values(StoredCase{"PastTheList", 7, -1,
                                 "TutorialManager: stored step 7 under \"TUTORIAL_PROGRESS_STEP\" is past the 2 steps; the tutorial counts as finished"},
                      StoredCase{"BelowMinusOne", -4, 0,
                                 "TutorialManager: stored step -4 under \"TUTORIAL_PROGRESS_STEP\" is below -1; the tutorial starts again"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialManagerTest, ASpecialStepPlaysOnceEverEvenWhenAskedAgain) {
    TutorialStep* main = MakeStep("Main");
    TutorialStep* special = MakeStep("Special");
    TutorialStep* stray = MakeStep("Stray");
    Preferences::SetInt("TUTORIAL_PROGRESS_STEP", -1);
    TutorialManager* m = MakeManager({main}, {special});
    Step(2);
    m->ActivateSpecialStep(special);
    EXPECT_EQ(log, Strings{"start:Special"});
    EXPECT_EQ(arrow->targetTransform.Get(), special->arrowTarget.Get());
    m->ActivateSpecialStep(0);
    EXPECT_EQ(log.size(), 2u) << "not completed yet: it may play again";
    m->CompleteSpecialStep(0);
    EXPECT_EQ(Preferences::GetInt("SPECIAL_TUTORIAL_STEP_0"), 1);
    EXPECT_EQ(log.back(), "done:Special");
    log.clear();
    m->ActivateSpecialStep(0);
    m->ActivateSpecialStep(special);
    EXPECT_TRUE(log.empty());

    engine::LogCapture lines;
    m->ActivateSpecialStep(stray);
    m->ActivateSpecialStep(3);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(lines.ContainsError("TutorialManager: no special step 3"));
    m->ReturnArrow();
    EXPECT_FALSE(arrow->isOnTutorial) << "the main tutorial is over: back to normal";
}

TEST_F(TutorialManagerTest, AMilestoneRunsOnceAndItsTwinPutsItBackOnEveryLaterStart) {
    int lamps = 0;
    auto* progress = engine::GameObject::Create("Milestones")->AddComponent<ProgressTutorial>();
    engine::MethodRegistry::Register("TestLamp.On", engine::MethodRegistry::ArgKind::None,
                                     [&lamps](engine::Object&, const engine::BindingArg&) { ++lamps; });
    progress->action.bindings.push_back({engine::Ref<engine::Object>(progress), "TestLamp.On", {}});
    auto unlock = [&] {
        engine::GameObject* o = engine::GameObject::Create("Unlock");
        o->SetActive(false);
        auto* u = o->AddComponent<TutorialAutoUnlock>();
        u->key = "LAMP_MILESTONE";
        u->action = progress->action;
        o->SetActive(true);
    };
    unlock();
    EXPECT_EQ(lamps, 0) << "not reached yet";
    progress->Progress("LAMP_MILESTONE");
    progress->Progress("LAMP_MILESTONE");
    EXPECT_EQ(lamps, 1);
    EXPECT_EQ(Preferences::GetInt("LAMP_MILESTONE"), 1);
    unlock();
    unlock();
    EXPECT_EQ(lamps, 3) << "each later start switches it on again";
}

}  // namespace
}  // namespace game::test
