/*
 * Checks the camera rig's follow, zoom and flights to points of interest, the by-name search of a
 * following label, and the first press that starts play. KeeperScene supplies the world, keeper,
 * rig, bus and joystick that the tests share. Each test sets input or calls a component, steps the
 * virtual clock, then compares the result with a value worked out from distances, rates or delays.
 * The keeper and rig must exist before StartPlay, so SetUpRig comes first in the rig tests, while
 * StartButtonTest builds its menu itself and leaves starting play to the press.
 */
#include "KeeperScene.h"

#include "game/core/PlayerData.h"
#include "game/player/AutoFollow.h"
#include "game/player/OnDragButton.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using K = SpecialDinosaurType;

class CameraTest : public KeeperScene {
protected:
    // The half second after StartPlay lets the scene settle before a test takes its first reading.
    void SetUpRig() {
        MakeKeeper({-10, 1.2f, 0}, {K::Velociraptor, K::Trex});
        MakeRig();
        StartPlay();
        Run(0.5);
    }
    GameObject* Point(const std::string& name, glm::vec3 at) {
        GameObject* p = GameObject::Create(name);
        p->transform().SetPosition(at);
        return p;
    }
};

// The idle clock runs from the last steering, so stoppedAt is read right after Release. The checks
// at 2.9 s and 3.1 s bracket the three-second limit without depending on the exact frame where it
// falls.
TEST_F(CameraTest, RigFollowsAndZoomsOutAfterThreeSecondsOfStillness) {
    SetUpRig();
    Steer({0, 1});
    Run(1.0);
    Release();
    const double stoppedAt = world.time().time;
    Run(1.0);
    EXPECT_LT(glm::distance(rig->transform().position(), keeper->transform().position()), 0.2f);

    // Still within 3 s of the last step: the authored size.
    while (world.time().time < stoppedAt + 2.9) world.Step(Dt);
    EXPECT_NEAR(camera->orthographicSize, 10.0f, 1e-3f);
    // Later the camera eases out towards the idle size, at 3 x frame time.
    while (world.time().time < stoppedAt + 3.1) world.Step(Dt);
    // The step depends on the gap still left, so the size is read just before one frame. From 10
    // the gap to 14 is 4, and the frame adds 4 * 3 * Dt; later frames add less, and the size nears
    // 14 without overshooting.
    float before = camera->orthographicSize;
    world.Step(Dt);
    EXPECT_NEAR(camera->orthographicSize, before + (14.0f - before) * 3.0f * Dt, 1e-4f);
    Run(5.0);
    EXPECT_NEAR(camera->orthographicSize, 14.0f, 0.01f);

    // One step of the stick brings it back towards the authored size.
    Steer({0.5f, 0});
    world.Step(Dt);
    Release();
    Run(1.0);
    // Asks only for more than one unit of the way back within the second, which leaves the exact
    // rate of the return open.
    EXPECT_LT(camera->orthographicSize, 14.0f - 1.0f);
}

// The mount's offset of 4 is added to the authored size of 10, so the camera heads for 14 here
// too, but while the keeper rides rather than after it has stood idle.
TEST_F(CameraTest, LargeMountOffsetEasesInAtThreeTimesFrameTime) {
    SetUpRig();
    move->ChangeRidingDino(K::Trex);
    Steer({1, 0});
    WalkTo(0.5f);
    EXPECT_FLOAT_EQ(rig->zoomOffset, 4.0f);  // zoomOffsets[LargeMount]
    float before = camera->orthographicSize;
    world.Step(Dt);
    EXPECT_NEAR(camera->orthographicSize, before + (14.0f - before) * 3.0f * Dt, 1e-4f);
    Run(4.0);
    EXPECT_NEAR(camera->orthographicSize, 14.0f, 0.05f);

    // No frame is stepped before the next check: the bus call must set the offset at once, and
    // only the camera size eases.
    bus->ChangeZoomOffset(PlayerCameraState::OnFoot);
    EXPECT_FLOAT_EQ(rig->zoomOffset, 0.0f);
}

// The rig flies at 10 units a second and holds each point for 2 s. Keeper to newer is about 20
// units, so 2.0 s; newer to older is about 28.3 units, so 2.8 s; older back to the keeper is again
// about 2.0 s. The waits are computed from the positions, so moving a point keeps the test valid.
TEST_F(CameraTest, CinematicQueueShowsTheNewestFirstThenReturnsAndResumes) {
    SetUpRig();
    GameObject* older = Point("OlderSpot", {-10, 0, 20});
    GameObject* newer = Point("NewerSpot", {-30, 0, 0});
    rig->DoCinematicMove(&older->transform(), 0);
    rig->DoCinematicMove(&newer->transform(), 0);
    ASSERT_EQ(rig->cinematicQueue.size(), 2u);
    world.Step(Dt);
    EXPECT_TRUE(rig->isMoving);
    EXPECT_FALSE(move->enabled());  // the keeper waits
    EXPECT_EQ(rig->target.Get(), &newer->transform());

    // Flight time from where the rig was, plus 2 s on show.
    const float toNewer = glm::distance(keeper->transform().position(), newer->transform().position()) / 10.0f;
    // Ends 0.1 s before the hold runs out, and the 0.2 s run below ends about 0.1 s after it, so
    // the change of target is caught from both sides.
    Run(toNewer + 1.9);
    EXPECT_EQ(rig->target.Get(), &newer->transform());
    EXPECT_LT(glm::distance(rig->transform().position(), newer->transform().position()), 1e-3f);
    Run(0.2);
    EXPECT_EQ(rig->target.Get(), &older->transform());

    const float toOlder = glm::distance(newer->transform().position(), older->transform().position()) / 10.0f;
    Run(toOlder + 2.0);
    EXPECT_EQ(rig->target.Get(), &keeper->transform());
    EXPECT_TRUE(rig->cinematicQueue.empty());
    // The queue is empty and the target is the keeper again, yet the flight home still counts as
    // moving; control returns only when it lands.
    EXPECT_TRUE(rig->isMoving);
    Run(glm::distance(older->transform().position(), keeper->transform().position()) / 10.0f + 0.1);
    EXPECT_FALSE(rig->isMoving);
    EXPECT_TRUE(move->enabled());
    EXPECT_TRUE(joystick->gameObject().activeSelf());
}

// The second call finds the point in the queue and leaves the size at 1, yet it starts its own
// routine, hence the two extra. The 0.5 s delay is bracketed by checks at 0.4 s and 0.6 s.
TEST_F(CameraTest, APointAlreadyQueuedIsNotQueuedTwiceButStillStartsAFlight) {
    SetUpRig();
    GameObject* spot = Point("Spot", {-10, 0, 10});
    size_t routines = world.RoutineCount();
    rig->DoCinematicMove(&spot->transform(), 0.5f);
    rig->DoCinematicMove(&spot->transform(), 0.5f);
    EXPECT_EQ(rig->cinematicQueue.size(), 1u);
    EXPECT_EQ(world.RoutineCount(), routines + 2);
    Run(0.4);
    EXPECT_FALSE(rig->isMoving);  // still waiting before the start
    Run(0.2);
    EXPECT_TRUE(rig->isMoving);
}

// A gate appearing at 0.25 s misses the tries at 0, 0.1 and 0.2 s but is found at 0.3 s. One
// appearing at 0.35 s comes after the last try, so the label stays unattached.
TEST_F(CameraTest, AutoFollowRetriesEveryTenthOfASecondThenGivesUp) {
    struct Case {
        double appearsAt;
        bool attached;
    } cases[] = {{0.0, true}, {0.25, true}, {0.35, false}};
    for (auto c : cases) {
        GameObject* follower = GameObject::Create("Label");
        auto* follow = follower->AddComponent<AutoFollow>();
        follow->objectName = "Gate";
        follow->followOffset = {0, 2, 0};
        follow->maxRetryCount = 3;  // tries at 0, 0.1, 0.2 and 0.3 s
        const double start = world.time().time;
        GameObject* gate = nullptr;
        if (c.appearsAt == 0.0) gate = Point("Gate", {5, 0, 5});
        follow->StartFollow();
        while (world.time().time < start + 1.0) {
            // The small slack keeps rounding in the summed clock from delaying the gate by a
            // frame. The loop runs to 1 s, past the latest appearance, so gate is set in each case
            // before it is dereferenced below.
            if (!gate && world.time().time >= start + c.appearsAt - 1e-9) gate = Point("Gate", {5, 0, 5});
            world.Step(0.01f);
        }
        EXPECT_EQ(follower->transform().parent() == &gate->transform(), c.attached) << c.appearsAt;
        if (c.attached) {
            EXPECT_EQ(follower->transform().localPosition(), glm::vec3(0, 2, 0));
        }
        Destroy(follower);
        Destroy(gate);
        // Both objects must be gone before the next case, or its search by name could find this
        // case's gate.
        world.Step(0.01f);
    }
}

class StartButtonTest : public KeeperScene {
protected:
    StartButtonTest() {
        PlayerData::SetCash(250);
        MakeKeeper({-10, 1.2f, 0}, {K::Velociraptor});
        // The stick stays hidden until play starts.
        world.Step(Dt);
        joystick->SetVisible(false);
        GameObject* canvas = joystick->gameObject().parent();
        panel = GameObject::Create("MainMenuPanel", canvas);
        panel->AddComponent<RectTransform>();
        cash = GameObject::Create("Cash", canvas)->AddComponent<Text>();
        GameObject* press = GameObject::Create("StartPress", canvas);
        auto* r = press->AddComponent<RectTransform>();
        // Anchors on opposite corners with no extra size stretch the press area over its whole
        // parent, so the pointer positions used in the tests land on it.
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        press->AddComponent<Image>();
        hint = GameObject::Create("Hint", press);
        button = press->AddComponent<OnDragButton>();
        GameObject* ui = GameObject::Create("UI");
        // Kept inactive until the panel and coin text are assigned, so the manager wakes with both
        // in place.
        ui->SetActive(false);
        auto* manager = ui->AddComponent<UIManager>();
        manager->mainMenuPanel = panel;
        manager->coinsText = cash;
        ui->SetActive(true);
        starts = bus->OnNewLevelStart.Add([this] { ++startCount; });
        world.Step(Dt);
    }
    EventSystem& events() { return world.GetSystem<EventSystem>(); }

    GameObject* panel = nullptr;
    GameObject* hint = nullptr;
    Text* cash = nullptr;
    OnDragButton* button = nullptr;
    EventToken starts = 0;
    int startCount = 0;
};

// Makes the same press and drag as the next test but with pointer 1, so the pointer's number alone
// accounts for nothing happening.
TEST_F(StartButtonTest, ASecondaryPointerDoesNothing) {
    events().PointerDown(1, {540, 960});
    events().PointerMove(1, {640, 960});
    Run(0.5);
    EXPECT_EQ(startCount, 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_FALSE(move->isMoving);
}

TEST_F(StartButtonTest, TheFirstPressStartsPlayAndTheSameTouchSteers) {
    const float x0 = keeper->transform().position().x;
    events().PointerDown(0, {540, 960});
    // No frame runs between the press and these checks: the start event, the hidden panel, the
    // cash text and the held stick must all follow within the PointerDown call. The text shows the
    // 250 stored by the constructor.
    EXPECT_EQ(startCount, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(cash->text, "250");
    EXPECT_FALSE(hint->activeSelf());  // the press area's children hide
    EXPECT_TRUE(joystick->gameObject().activeSelf());
    EXPECT_TRUE(joystick->IsHeld());

    events().PointerMove(0, {640, 960});  // a full push to the right
    Run(1.0);
    EXPECT_TRUE(move->isMoving);
    EXPECT_GT(keeper->transform().position().x, x0 + 4.0f);

    // Letting go over the button ends the press and puts the panel away.
    events().PointerUp(0, {640, 960});
    button->OnClick();
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_FALSE(button->gameObject().activeSelf());
    Run(0.1);
    EXPECT_FALSE(move->isMoving);
}

}  // namespace
}  // namespace game::test
