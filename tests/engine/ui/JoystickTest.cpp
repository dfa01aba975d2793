/*
 * Drives a floating joystick with simulated pointer events and checks the deflection it reports.
 * The fixture builds an area, a background and a handle, wires them to the joystick and steps the
 * world once; the tests then press, move and release through the shared event system. Deflection
 * is the drag from the press point divided by the 150 pixel radius, cut to length 1. Another
 * component that passes its own press on to the joystick covers the case where the touch starts
 * elsewhere.
 */
#include "UiTestScene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/FloatingJoystick.h"

namespace engine::test {
namespace {

// A screen-wide button that starts play on the first touch and hands that
// touch to the joystick, as the start area over the joystick does.
class PressForwarder : public Component, public IPointerDownHandler, public IDragHandler {
public:
    FloatingJoystick* joystick = nullptr;
    void OnPointerDown(const PointerEventData& e) override {
        // Only the press is filtered by pointer; drags go through unfiltered. The joystick pointer
        // is used without a check, so it must be set before the first event.
        if (e.IsPrimary()) joystick->OnPointerDown(e);
    }
    void OnDrag(const PointerEventData& e) override { joystick->OnDrag(e); }
};

class JoystickTest : public UiScene {
protected:
    JoystickTest() {
        // With no size delta the area is exactly its anchors: the full width and the lower 0.6 of
        // the screen, 1152 of 1920 pixels.
        area = Add("JoystickArea", {{0, 0}, {1, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // The background's width of 300 gives the radius of 150 that the expected values divide
        // by.
        RectTransform* bg = Add("Background", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}},
                                &area->gameObject());
        RectTransform* knob = Add("Handle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120}, {0, 0}},
                                  &bg->gameObject());
        stick = area->gameObject().AddComponent<FloatingJoystick>();
        stick->background = bg;
        stick->handle = knob;
        stick->deadZone = 0.1f;
        // The references and the dead zone are set before this step, so the joystick's first frame
        // finds them filled in.
        world.Step(0.02f);
    }
    RectTransform* area = nullptr;
    FloatingJoystick* stick = nullptr;
};

TEST_F(JoystickTest, AppearsWherePressedAndReportsTheOffsetOverItsRadius) {
    EXPECT_FALSE(stick->background->gameObject().activeSelf()) << "hidden until pressed";
    events().PointerDown(0, {300, 500});
    EXPECT_TRUE(stick->background->gameObject().activeSelf());
    EXPECT_NEAR(stick->background->ScreenCenter().x, 300.0f, 1e-3f);
    EXPECT_NEAR(stick->background->ScreenCenter().y, 500.0f, 1e-3f);
    // The background has moved under the finger, so the press alone gives no deflection.
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    events().PointerMove(0, {375, 500});  // half the 150 radius to the right
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    EXPECT_EQ(stick->GroundDirection(), glm::vec3(stick->Horizontal(), 0, 0));
    // Inside the radius the handle's centre sits right under the finger.
    EXPECT_NEAR(stick->handle->ScreenCenter().x, 375.0f, 1e-3f);
    events().PointerMove(0, {300, 440});  // 0.4 down: z is the vertical
    EXPECT_NEAR(stick->GroundDirection().z, -0.4f, 1e-5f);
    EXPECT_EQ(stick->GroundDirection().y, 0.0f);
}

struct DeflectionCase {
    glm::vec2 drag;  // from the press point, in pixels
    glm::vec2 expected;
};

// Beyond the dead zone the value is the plain ratio, not rescaled to start at zero: 16 pixels give
// 0.107. A drag of (300, 300) is 424 long, so it is cut to length 1 and each axis reads 0.707.
TEST_F(JoystickTest, DeadZoneAndClampingTable) {
    const DeflectionCase cases[] = {
        {{14, 0}, {0, 0}},            // 0.093: inside the dead zone
        {{0, -15}, {0, 0}},           // exactly on its edge
        {{16, 0}, {16.0f / 150, 0}},  // just beyond it
        {{900, 0}, {1, 0}},           // far out: length 1
        {{300, 300}, {0.70710678f, 0.70710678f}},
        {{-600, 150}, {-0.9701425f, 0.2425356f}},  // clamped, direction kept
    };
    // All cases share one joystick, so each ends with a release and a check that the direction is
    // back at zero before the next press.
    for (const auto& k : cases) {
        events().PointerDown(0, {500, 600});
        events().PointerMove(0, glm::vec2(500, 600) + k.drag);
        EXPECT_NEAR(stick->Horizontal(), k.expected.x, 1e-4f) << k.drag.x << "," << k.drag.y;
        EXPECT_NEAR(stick->Vertical(), k.expected.y, 1e-4f) << k.drag.x << "," << k.drag.y;
        EXPECT_LE(glm::length(stick->Direction()), 1.0f + 1e-6f);
        events().PointerUp(0, glm::vec2(500, 600) + k.drag);
        EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    }
}

TEST_F(JoystickTest, ResetHideAndOtherFingers) {
    events().PointerDown(0, {500, 600});
    events().PointerMove(0, {600, 600});
    events().PointerDown(1, {800, 300});  // a second finger does not take it over
    events().PointerMove(1, {700, 300});
    // The first finger gives 100 / 150 = 0.67. Had the second one taken over, its move to the left
    // would have given -0.67.
    EXPECT_GT(stick->Horizontal(), 0.6f);
    EXPECT_TRUE(stick->IsHeld());
    // Reset comes while pointer 0 is still down, so it has to let go of that touch as well as
    // clear the values.
    stick->Reset();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
    EXPECT_EQ(stick->handle->anchoredPosition(), glm::vec2(0.0f));
    events().PointerMove(0, {650, 600});  // the old touch no longer steers
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    // Both pointers are lifted here so that the presses below start from a clean state.
    events().PointerUp(0, {650, 600});
    events().PointerUp(1, {700, 300});

    stick->SetVisible(false);
    events().PointerDown(0, {500, 600});
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->IsHeld()) << "a hidden joystick takes no presses";
    events().PointerUp(0, {500, 600});
    stick->SetVisible(true);
    // Showing the joystick again is followed by a new press; the one made while it was hidden was
    // not taken.
    events().PointerDown(0, {500, 600});
    EXPECT_TRUE(stick->IsHeld());
}

TEST_F(JoystickTest, APressForwardedFromAnotherElementSteersAtOnce) {
    // Added after the area and covering the whole screen, so the button receives the press instead
    // of the joystick.
    RectTransform* start = Add("StartButton", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* forwarder = start->gameObject().AddComponent<PressForwarder>();
    forwarder->joystick = stick;
    events().PointerDown(0, {400, 1500});  // above the joystick's own area
    EXPECT_TRUE(stick->IsHeld());
    events().PointerMove(0, {400, 1650});
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-5f);
    events().PointerUp(0, {400, 1650});
    EXPECT_TRUE(stick->IsHeld()) << "the release went to the button, which resets the joystick itself";
    // The forwarder has no release handler, so the joystick stays held until it is reset by hand.
    stick->Reset();
    events().PointerDown(1, {400, 1500});  // a secondary pointer is not forwarded
    EXPECT_FALSE(stick->IsHeld());
}

}  // namespace
}  // namespace engine::test
