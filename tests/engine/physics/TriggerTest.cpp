/*
 * Checks when trigger enter, stay and exit events are sent and which objects hear them. A test
 * moves, disables, destroys or reparents something, runs the world and compares the lines taken
 * from the log. Enters and stays come out of physics steps, while an exit can also come straight
 * from the call that switches a collider off. Taking lines clears them, so a bare take after setup
 * keeps earlier events out of the next comparison. The later tests cover which body a collider
 * belongs to and who hears its events as that changes.
 */
#include "PhysicsTestScene.h"

namespace engine::test {
namespace {

// Spot spans -1 to 1 on each axis, and Keeper, a moving sphere of radius 0.5, starts well away at
// x = 5. Tests begin with the pair apart and the log empty.
class TriggerTest : public PhysicsScene {
protected:
    TriggerTest() {
        trigger = Box("Spot", {0, 0, 0}, {2, 2, 2}, true);
        mover = Mover("Keeper", {5, 0, 0});
        StepPhysics();
        Take();
    }
    // Only the transform changes here, so events wait for the next step. The sphere then spans 0
    // to 1 on x, inside Spot.
    void PutMoverInside() { mover->transform().SetPosition({0.5f, 0, 0}); }

    BoxCollider* trigger = nullptr;
    SphereCollider* mover = nullptr;
};

TEST_F(TriggerTest, EnterAndStayOnTheFirstStepStayWhileInsideExitOnLeaving) {
    PutMoverInside();
    StepPhysics();
    // The first step inside sends the enters and then a stay as well, with the trigger's side
    // ahead of the mover's.
    EXPECT_EQ(Take(), (Lines{"Spot Enter Keeper", "Keeper Enter Spot", "Spot Stay Keeper", "Keeper Stay Spot"}));
    StepPhysics(3);
    EXPECT_EQ(Take().size(), 6u);  // one stay per side per step
    // The sphere's near side is at 0.9, still within Spot's edge at 1, though its centre is
    // outside.
    mover->transform().SetPosition({1.4f, 0, 0});  // the sphere still reaches the box
    StepPhysics();
    EXPECT_EQ(Take(), (Lines{"Spot Stay Keeper", "Keeper Stay Spot"}));
    mover->transform().SetPosition({5, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Lines{"Spot Exit Keeper", "Keeper Exit Spot"}));
    StepPhysics(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, EventsFollowPhysicsStepsNotFrames) {
    PutMoverInside();
    world.Step(0.01f);  // no physics step yet
    EXPECT_TRUE(Take().empty());
    world.Step(0.03f);  // two physics steps in one frame
    // Two enters and two stays from the first step, plus two stays from the second.
    EXPECT_EQ(Take().size(), 6u);
}

TEST_F(TriggerTest, DisablingEitherColliderSendsExitToBothAtOnceAndEnablingEntersAgain) {
    // Both sides go through the same sequence, and each pass ends with the mover stepped clear so
    // the next one starts with the pair apart.
    for (Collider* side : std::vector<Collider*>{trigger, mover}) {
        SCOPED_TRACE(side->gameObject().name());
        PutMoverInside();
        StepPhysics();
        Take();
        side->SetEnabled(false);
        // The exits were sent inside SetEnabled, with no step in between. Enabling again gives an
        // enter only after a step.
        EXPECT_EQ(Take(), (Lines{"Spot Exit Keeper", "Keeper Exit Spot"}));
        StepPhysics(2);
        EXPECT_TRUE(Take().empty());
        side->SetEnabled(true);
        StepPhysics();
        EXPECT_EQ(Take().front(), "Spot Enter Keeper");
        mover->transform().SetPosition({5, 0, 0});
        StepPhysics();
        Take();
    }
}

TEST_F(TriggerTest, DeactivatingAnObjectSendsExitToTheOtherSideOnly) {
    PutMoverInside();
    StepPhysics();
    Take();
    trigger->gameObject().SetActive(false);
    // Spot's object is inactive and hears nothing, not even its own exit. Disabling just the
    // collider, by contrast, tells both sides.
    EXPECT_EQ(Take(), (Lines{"Keeper Exit Spot"}));
    StepPhysics();
    EXPECT_TRUE(Take().empty());
    trigger->gameObject().SetActive(true);
    StepPhysics();
    EXPECT_EQ(Take().front(), "Spot Enter Keeper");
}

TEST_F(TriggerTest, DestroyingAnObjectSendsExitAtTheEndOfTheFrame) {
    PutMoverInside();
    StepPhysics();
    Take();
    // Destruction is deferred, so the mover still takes part in the physics step of the coming
    // frame.
    Destroy(&mover->gameObject());
    EXPECT_TRUE(Take().empty());  // still there until the frame ends
    StepPhysics();
    Lines lines = Take();
    ASSERT_FALSE(lines.empty());
    // Only the last line is checked, because stays from that frame's step can come before the
    // exit.
    EXPECT_EQ(lines.back(), "Spot Exit Keeper");
    // The pair itself has to be gone, not merely silent, or it would keep referring to a destroyed
    // collider.
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().TriggerPairCount(), 0u);
    StepPhysics();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, HandlerThatSwitchesItsTriggerOffGetsOneExitAndNoStay) {
    // A coin picked up switches its pick-up trigger off inside the enter call.
    struct SwitchOff : Component {
        // Changes the collision state while events are being sent, so the sender must cope with a
        // pair that ends in the middle of its own enter.
        void OnTriggerEnter(Collider&) override { GetComponent<BoxCollider>()->SetEnabled(false); }
    };
    trigger->gameObject().AddComponent<SwitchOff>();
    PutMoverInside();
    StepPhysics();
    // Spot's log was added before SwitchOff and hears the enter first. The exits then go out from
    // within SetEnabled, so Keeper gets an exit without an enter, and the stays are dropped.
    EXPECT_EQ(Take(), (Lines{"Spot Enter Keeper", "Spot Exit Keeper", "Keeper Exit Spot"}));
    StepPhysics(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, DisabledComponentsOfAnActiveObjectStillHearTriggers) {
    // The log component is switched off but its object stays active, and it is the object's state
    // that decides whether triggers are heard.
    trigger->gameObject().GetComponent<TriggerLog>()->SetEnabled(false);
    PutMoverInside();
    StepPhysics();
    EXPECT_EQ(Take().front(), "Spot Enter Keeper");
}

TEST_F(TriggerTest, VolumeFollowsItsObjectsScale) {
    GameObject* parent = GameObject::Create("Parent");
    trigger->transform().SetParent(&parent->transform());
    mover->transform().SetPosition({3.5f, 0, 0});  // beyond the unscaled box (reaches 1.5)
    StepPhysics();
    EXPECT_TRUE(Take().empty());
    // The scale comes from the parent, so the world scale must be used. The sphere spans 3 to 4 on
    // x and just meets the grown box at 3, which is enough for an enter.
    parent->transform().SetLocalScale(glm::vec3(3.0f));  // now reaches 3
    StepPhysics();
    EXPECT_EQ(Take().front(), "Spot Enter Keeper");
}

TEST_F(TriggerTest, IgnoredLayerPairReportsNothing) {
    trigger->gameObject().SetLayer(4);
    mover->gameObject().SetLayer(8);
    Physics::IgnoreLayerCollision(8, 4);
    PutMoverInside();
    StepPhysics();
    EXPECT_TRUE(Take().empty());
}

// One combination of two overlapping spheres. A side that moves gets a Rigidbody, and a report is
// due when at least one side is a trigger and at least one moves, which may be the same side.
struct PairCase {
    const char* name;
    bool firstTrigger, firstMoves, secondTrigger, secondMoves;
    bool reports;
};

class TriggerPairTest : public PhysicsScene, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, ReportsOnlyWhenATriggerMeetsAMover) {
    const PairCase& c = GetParam();
    // With radius 1 and centres 0.5 apart the spheres overlap in every case, so silence can only
    // come from the trigger and mover rule.
    auto* a = Sphere("A", {0, 0, 0}, 1.0f, c.firstTrigger);
    auto* b = Sphere("B", {0.5f, 0, 0}, 1.0f, c.secondTrigger);
    if (c.firstMoves) a->gameObject().AddComponent<Rigidbody>();
    if (c.secondMoves) b->gameObject().AddComponent<Rigidbody>();
    StepPhysics();
    EXPECT_EQ(!Take().empty(), c.reports);
}

// The name field becomes part of each test's name, so GoogleTest needs it unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, TriggerPairTest,
                         ::testing::Values(PairCase{"StaticStatic", false, false, false, false, false},
                                           PairCase{"TriggerStatic", true, false, false, false, false},
                                           PairCase{"TriggerTriggerStatic", true, false, true, false, false},
                                           PairCase{"TriggerMover", true, false, false, true, true},
                                           PairCase{"MovingTriggerStatic", true, true, false, false, true},
                                           PairCase{"TwoMoversNoTrigger", false, true, false, true, false},
                                           PairCase{"TwoMovingTriggers", true, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, CharacterControllerCountsAsAMoverAndItsBodyPartsDoNotMeetEachOther) {
    auto* spot = Box("Spot", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* keeper = Object("Keeper", {5, 0, 0});
    // No Rigidbody and no separate collider is added: the controller alone supplies both the shape
    // and the moving body.
    keeper->AddComponent<CharacterController>();
    StepPhysics();
    keeper->transform().SetPosition({0.5f, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Lines{"Spot Enter Keeper", "Keeper Enter Spot", "Spot Stay Keeper", "Keeper Stay Spot"}));
    (void)spot;
    // Takes the keeper out of Spot, and the step and take after it use up the exits so they do not
    // mix with the second half.
    keeper->transform().SetPosition({-50, 0, 0});
    StepPhysics();
    Take();

    // A trigger on a child of a body does not report the body's own colliders,
    // and its events also reach the body's object.
    GameObject* dino = Object("Dino", {20, 0, 0});
    dino->AddComponent<Rigidbody>();
    dino->AddComponent<SphereCollider>();
    GameObject* sensor = GameObject::Create("Sensor", dino);
    sensor->transform().SetLocalPosition({0, 0, 0});
    sensor->AddComponent<TriggerLog>()->lines = &events;
    // The sensor sits right on its parent's own sphere, so the two overlap from the start. They
    // share one body, which is why the step below stays silent.
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    StepPhysics();
    EXPECT_TRUE(Take().empty());
    dino->transform().SetPosition({0, 0, 0});
    StepPhysics();
    Lines lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Sensor Enter Spot"), lines.end());
    // Dino has a log but its name must appear beside Sensor's, since events of a body's parts are
    // also passed to the body's object.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Dino Enter Spot"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Sensor Enter Dino"), lines.end());
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(PhysicsScene, ColliderStartsAndStopsBeingAMoverWithItsBody) {
    Box("Spot", {0, 0, 0}, {2, 2, 2}, true);
    auto* coin = Sphere("Coin", {0.5f, 0, 0}, 0.5f);
    StepPhysics();
    EXPECT_TRUE(Take().empty());  // a static collider in a trigger says nothing
    // Nothing moves in this test. Gaining a body is what makes the overlap start to count, and
    // disabling that body ends it with exits to both sides.
    auto* body = coin->gameObject().AddComponent<Rigidbody>();
    StepPhysics();
    EXPECT_EQ(Take().front(), "Spot Enter Coin");
    body->SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(Take(), (Lines{"Spot Exit Coin", "Coin Exit Spot"}));
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A collider taken off its body (reparented) keeps reporting to the body's
// object until the next physics step notices; if that object is destroyed
// meanwhile, the exit must not reach it.
TEST_F(PhysicsScene, ExitAfterTheOldBodyIsDestroyedReachesOnlyLiveObjects) {
    Box("Spot", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* cart = Object("Cart", {0, 0, 0});
    cart->AddComponent<Rigidbody>();
    GameObject* load = GameObject::Create("Load", cart);
    load->AddComponent<TriggerLog>()->lines = &events;
    // The sphere has no body on its own object and so belongs to the cart's, which is why Cart
    // hears the enter.
    auto* sphere = load->AddComponent<SphereCollider>();
    StepPhysics();
    Lines entered = Take();
    EXPECT_NE(std::find(entered.begin(), entered.end(), "Cart Enter Spot"), entered.end());
    // Detaches the load before the cart is destroyed, so the load and its sphere outlive the cart.
    load->transform().SetParent(nullptr);
    Destroy(cart);
    world.Step(0.001f);  // the cart goes at the end of this frame; no physics step runs
    // Sends the exit at once from a pair that was made while the cart was alive. Only Spot and
    // Load may be told, because the cart no longer exists.
    sphere->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"Spot Exit Load", "Load Exit Spot"}));
}

// A collider moved under a body through one of its parents becomes part of
// that body: the new body's object hears its triggers, the old one no more.
TEST_F(PhysicsScene, ColliderFollowsTheBodyOfItsNewAncestors) {
    Box("Spot", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* cartA = Object("CartA", {0, 0, 0});
    cartA->AddComponent<Rigidbody>();
    GameObject* cartB = Object("CartB", {0, 0, 0});
    cartB->AddComponent<Rigidbody>();
    // The crate sits between cart and load, so the load's body can only be found by walking up
    // more than one parent.
    GameObject* crate = GameObject::Create("Crate", cartA);
    GameObject* load = GameObject::Create("Load", crate);
    load->AddComponent<SphereCollider>();
    StepPhysics();
    Lines first = Take();
    EXPECT_NE(std::find(first.begin(), first.end(), "CartA Enter Spot"), first.end());
    crate->transform().SetParent(&cartB->transform());  // the load's own parent stays the crate
    // Everything is at the origin and the overlap never breaks. The change of body alone has to
    // produce an exit for CartA and an enter for CartB in this step.
    StepPhysics();
    Lines moved = Take();
    EXPECT_NE(std::find(moved.begin(), moved.end(), "CartA Exit Spot"), moved.end()) << ::testing::PrintToString(moved);
    EXPECT_NE(std::find(moved.begin(), moved.end(), "CartB Enter Spot"), moved.end()) << ::testing::PrintToString(moved);
}

}  // namespace
}  // namespace engine::test
