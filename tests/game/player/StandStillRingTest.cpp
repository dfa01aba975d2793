// The stand-still ring every station shares, and the can't-buy flush of shop
// buttons: a keeper walks onto a ring, stands, leaves, comes back; a refused
// button goes red and comes back to its own colour.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/CantBuyAnimation.h"
#include "game/player/StandStillRing.h"
#include "game/player/StandStillStation.h"
#include "support/Animators.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {
namespace {

using namespace engine;

// Stands in for a station with a real panel. Opening only counts, and panelOpen is set by the
// test, so OpenUI does not by itself make the panel count as open.
class CountingStation : public StandStillStation {
public:
    int opens = 0;
    bool panelOpen = false;
    bool IsPanelOpen() const override { return panelOpen; }
    void OpenUI() override { ++opens; }
};

AnimatorController RingController() {
    AnimatorState fill = testsupport::AnimState("Fill", "ring_fill");
    // The clip's position follows the timer parameter and not the clock, so the ring's fill shows
    // how long the keeper has stood.
    fill.timeParameter = "timer";
    return testsupport::OneStateController({testsupport::AnimParam("Selecting", AnimatorParameterType::Bool),
                                            testsupport::AnimParam("timer", AnimatorParameterType::Float)},
                                           fill);
}

// Builds a station with a trigger ring as its child, and a keeper with a body and a collider that
// is moved in and out by setting its position.
class RingTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        controller = RingController();
        GameObject* s = GameObject::Create("Station");
        station = s->AddComponent<CountingStation>();
        GameObject* ring = GameObject::Create("Ring", s);
        ring->transform().SetPosition({0, 0, 0});
        auto* box = ring->AddComponent<BoxCollider>();
        box->size = {2, 1, 2};
        box->isTrigger = true;
        ring->AddComponent<StandStillRing>()->station = station;
        animator = ring->AddComponent<Animator>();
        // Handed over by address, so the controller is a member and lives as long as the test.
        animator->SetController(&controller);
        station->circleAnimator = animator;
        keeper = GameObject::Create("Keeper");
        keeper->SetTag("Player");
        // Far outside the ring, which reaches one unit to each side, so the first step finds no
        // contact.
        keeper->transform().SetPosition({10, 0, 0});
        keeper->AddComponent<Rigidbody>();
        keeper->AddComponent<SphereCollider>()->radius = 0.3f;
        Step();
    }
    // The step after the move is what lets physics notice the overlap and tell the ring. Leave
    // works the same way.
    void Enter() {
        keeper->transform().SetPosition({0, 0, 0});
        Step();
    }
    void Leave() {
        keeper->transform().SetPosition({10, 0, 0});
        Step();
    }

    AnimatorController controller;
    CountingStation* station = nullptr;
    Animator* animator = nullptr;
    GameObject* keeper = nullptr;
};

TEST_F(RingTest, StandingStillForTheTimeOpensThePanelOncePerVisit) {
    Enter();
    EXPECT_TRUE(animator->GetBool("Selecting"));
    EXPECT_TRUE(station->canOpen);
    Step(40);  // 0.8 s: not yet
    EXPECT_EQ(station->opens, 0);
    EXPECT_GT(animator->GetFloat("timer"), 0.0f);
    // 55 steps make 1.1 s, so the panel opens somewhere between 0.8 s and here.
    Step(15);
    EXPECT_EQ(station->opens, 1);
    EXPECT_FALSE(animator->GetBool("Selecting"));
    EXPECT_FALSE(station->canOpen);
    Step(200);  // staying on does not open it again
    EXPECT_EQ(station->opens, 1);

    Leave();
    // Leaving clears the station's time and the animator's copy of it, so the next visit starts
    // with an empty ring.
    EXPECT_EQ(station->timer, 0.0f);
    EXPECT_EQ(animator->GetFloat("timer"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Selecting"));
    Enter();
    Step(60);
    EXPECT_EQ(station->opens, 2);
}

// Two visits of 0.6 s would be enough to open if they were added up. An open panel holds back the
// opening but does not use up the visit.
TEST_F(RingTest, LeavingEarlyResetsTheTimeAndAnOpenPanelIsNotOpenedAgain) {
    Enter();
    Step(30);
    Leave();
    Enter();
    Step(30);  // 0.6 s of the new visit only
    EXPECT_EQ(station->opens, 0);
    station->panelOpen = true;
    Step(60);
    EXPECT_EQ(station->opens, 0);
    station->panelOpen = false;
    // The keeper has already stood long enough, so a single step after the panel closes is enough
    // to open it.
    Step();
    EXPECT_EQ(station->opens, 1);
}

TEST(StandStillStation, AMovingKeeperFillsNothingAndOtherVisitorsDoNotCount) {
    // Made without a game object or an animator, so entering and staying must work when
    // circleAnimator is not set.
    StandStillStation s;
    s.RingEnter();
    // Two seconds in the ring while moving add nothing, yet the visit can still open the panel
    // later.
    for (int i = 0; i < 100; ++i) s.RingStay(0.02f, true);
    EXPECT_EQ(s.timer, 0.0f);
    EXPECT_TRUE(s.canOpen);
    s.timeToOpenUI = 0.1f;
    for (int i = 0; i < 4; ++i) s.RingStay(0.02f, false);
    EXPECT_TRUE(s.canOpen);
    // Four steps gave 0.08 s and these two bring 0.12 s. Five would land on 0.1 s, where float
    // rounding decides.
    for (int i = 0; i < 2; ++i) s.RingStay(0.02f, false);
    EXPECT_FALSE(s.canOpen);  // opened once 0.1 s was stood
}

TEST_F(RingTest, OnlyTheKeeperStartsTheRing) {
    // Same object and same colliders, so the tag alone makes the difference over the two seconds
    // below.
    keeper->SetTag("Worker");
    Enter();
    Step(100);
    EXPECT_FALSE(station->canOpen);
    EXPECT_EQ(station->opens, 0);
}

// A button with a green image and a price text as its child. The text keeps its default colour,
// whose green of 1 is what the flush has to return to.
class CantBuyTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameObject* b = GameObject::Create("Buy");
        b->AddComponent<RectTransform>();
        image = b->AddComponent<Image>();
        image->color = {0.2f, 0.6f, 0.2f, 1.0f};
        button = b->AddComponent<Button>();
        GameObject* t = GameObject::Create("Price", b);
        t->AddComponent<RectTransform>();
        text = t->AddComponent<Text>();
    }
    Image* image = nullptr;
    Button* button = nullptr;
    Text* text = nullptr;
};

TEST_F(CantBuyTest, TheButtonFlushesRedAndComesBackToItsOwnColour) {
    const glm::vec4 own = image->color;
    CantBuyAnimation::Play(*button);
    // The haptic pulse comes with the call itself, before any step.
    EXPECT_EQ(haptics->Pulses(), std::vector<int>{60});
    Step(50);  // 1 s: red and grown
    EXPECT_NEAR(image->color.g, 0.0f, 0.02f);
    EXPECT_NEAR(text->color.g, 0.0f, 0.02f);
    EXPECT_NEAR(text->transform().localScale().x, 1.1f, 0.01f);
    // 102 steps make 2.04 s: one second towards red and one back, with a little to spare.
    Step(52);
    EXPECT_NEAR(image->color.g, own.g, 1e-3f);
    EXPECT_NEAR(text->color.g, 1.0f, 1e-3f);
    EXPECT_NEAR(text->transform().localScale().x, 1.0f, 1e-3f);
}

// A second refusal starts while the image is nearly red. Were that colour taken as the button's
// own, the flush would end on red, so the first colour has to be remembered across overlapping
// calls.
TEST_F(CantBuyTest, ARefusalDuringTheFlushStillEndsOnTheButtonsOwnColour) {
    const glm::vec4 own = image->color;
    CantBuyAnimation::Play(*button);
    Step(40);  // nearly red
    CantBuyAnimation::Play(*button);
    Step(25);
    CantBuyAnimation::Play(*button);
    // 2.2 s covers a full flush counted from the last refusal.
    Step(110);
    EXPECT_NEAR(image->color.r, own.r, 1e-3f);
    EXPECT_NEAR(image->color.g, own.g, 1e-3f);
    EXPECT_NEAR(text->transform().localScale().x, 1.0f, 1e-3f);
    // Every refusal pulses, even one that interrupts a running flush.
    EXPECT_EQ(haptics->Pulses().size(), 3u);
}

}  // namespace
}  // namespace game::test
