#include "UiTestScene.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"

namespace engine::test {
namespace {

// Writes down every pointer event it hears.
class PointerProbe : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;
    // An entry reads like Front:down, and like Right:down(2) for a pointer that is not primary.
    // The log pointer is used without a check, so a probe has to be given its log before events
    // reach it.
    void Note(const char* what, const PointerEventData& e) {
        log->push_back(gameObject().name() + ":" + what + (e.IsPrimary() ? "" : "(2)"));
    }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
};

class PointerTest : public UiScene {
protected:
    PointerProbe* Probe(RectTransform* r) {
        auto* p = r->gameObject().AddComponent<PointerProbe>();
        p->log = &log;
        return p;
    }
    // Press and release at the same point with no move between them, so a tap logs no drag.
    void Tap(glm::vec2 at, int id = 0) {
        events().PointerDown(id, at);
        events().PointerUp(id, at);
    }
    std::vector<std::string> log;
};

TEST_F(PointerTest, TheTopmostTargetUnderThePointTakesThePress) {
    RectTransform* back = Add("Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Later siblings lie on top. This one covers x 340 to 740 and y 760 to 1160, so the tap at
    // (100, 100) misses it and reaches the one behind.
    RectTransform* front = Add("Front", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
    RectTransform* label = Add("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
    label->GetComponent<Image>()->raycastTarget = false;  // drawn on top, but lets the pointer through
    Probe(back);
    Probe(front);
    Tap({540, 960});
    Tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"Front:down", "Front:up", "Front:click", "Back:down", "Back:up",
                                             "Back:click"}));
    log.clear();
    front->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({540, 960});
    // Blocking is restored first, so that the second tap tests the inactive object alone.
    front->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    front->gameObject().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Back:down", "Back:up", "Back:click", "Back:down", "Back:up",
                                             "Back:click"}));
}

TEST_F(PointerTest, EventsBubbleToTheNearestHandlerAbove) {
    RectTransform* button = Add("Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, {0, 0}});
    RectTransform* icon = Add("Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, 0}}, &button->gameObject());
    Probe(button);
    // Shows that the icon really is what the point hits. It has no handler, so the press must have
    // climbed to the button to appear in the log.
    ASSERT_EQ(events().RaycastTop({540, 960}), &icon->gameObject());
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(PointerTest, DragsFollowThePressAndAClickNeedsTheReleaseOnIt) {
    RectTransform* pad = Add("Pad", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}});
    Probe(pad);
    events().PointerMove(0, {540, 960});  // hovering: nothing
    events().PointerDown(0, {540, 960});
    events().PointerMove(0, {600, 960});
    events().PointerMove(0, {900, 960});  // off the pad: the drags still come
    // The delta runs from the previous move, 900 - 600 = 300, not from the press at 540.
    EXPECT_EQ(events().Pointer(0)->delta, glm::vec2(300, 0));
    // The pad ends at x 690, so the release is off it: the pad still hears the up, but gets no
    // click.
    events().PointerUp(0, {900, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:drag", "Pad:drag", "Pad:up"}));
    EXPECT_FALSE(events().IsPressed(0));
}

// The two presses overlap in time. Each pointer keeps its own target, so the release of the first
// leaves the second's press alone and both end in a click.
TEST_F(PointerTest, PointersAreTrackedApartAndMarkedPrimaryOrNot) {
    RectTransform* left = Add("Left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {300, 300}, {0, 0}});
    RectTransform* right = Add("Right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {300, 300}, {0, 0}});
    Probe(left);
    Probe(right);
    events().PointerDown(0, {100, 960});
    events().PointerDown(1, {1000, 960});
    events().PointerMove(1, {990, 960});
    events().PointerUp(0, {100, 960});
    events().PointerUp(1, {990, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Left:down", "Right:down(2)", "Right:drag(2)", "Left:up", "Left:click",
                                             "Right:up(2)", "Right:click(2)"}));
}

TEST_F(PointerTest, OverlayCanvasesAreAboveWorldPanelsAndSortingOrderDecides) {
    // A camera looking down the park, and a world-space label over a building.
    auto* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    auto* labelObject = GameObject::Create("Label");
    labelObject->SetActive(false);  // set up as content is, before it wakes
    labelObject->AddComponent<RectTransform>()->SetSizeDelta({200, 100});
    labelObject->transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 2 x 1 world units
    auto* label = labelObject->AddComponent<Canvas>();
    label->renderMode = RenderMode::WorldSpace;
    labelObject->AddComponent<Image>();
    labelObject->SetActive(true);
    Probe(&label->rectTransform());
    // The view is 10 units high over 1920 pixels: the label is 384 x 192 pixels.
    ExpectRect(label->rectTransform().ScreenRect(), {540 - 192, 960 - 96, 384, 192});
    Tap({540, 960});
    // The label reaches 192 pixels from the centre, so 200 is just outside it and adds nothing to
    // the log.
    Tap({540 + 200, 960});  // beside it
    EXPECT_EQ(log, (std::vector<std::string>{"Label:down", "Label:up", "Label:click"}));
    log.clear();

    // This element and the popup below are both 50 x 50 at the screen centre, over the label, so
    // the canvas order alone decides who gets each tap.
    RectTransform* hud = Add("Hud", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {0, 0}});
    Probe(hud);
    GameObject* popupRoot = GameObject::Create("Popups");
    popupRoot->AddComponent<RectTransform>();
    auto* popups = popupRoot->AddComponent<Canvas>();
    GameObject* popup = GameObject::Create("Popup", popupRoot);
    popup->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
    popup->AddComponent<Image>();
    Probe(popup->GetComponent<RectTransform>());
    canvas->sortingOrder = 1;
    Tap({540, 960});
    canvas->sortingOrder = 0;
    Tap({540, 960});  // the same order: the later canvas is on top
    // With the popups gone only the overlay and the label remain under the point. The overlay wins
    // even though its order of 0 is below the label's 5.
    popups->SetEnabled(false);
    label->sortingOrder = 5;  // world panels stay below overlays
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Hud:down", "Hud:up", "Hud:click", "Popup:down", "Popup:up",
                                             "Popup:click", "Hud:down", "Hud:up", "Hud:click"}));
    // Behind the camera, a world panel catches nothing.
    canvas->SetEnabled(false);
    // Both overlay canvases are disabled by now, which leaves the label as the one candidate. The
    // camera stands at z -10 and looks towards +z, so -20 is behind it.
    labelObject->transform().SetPosition({0, 0, -20});
    EXPECT_EQ(events().RaycastTop({540, 960}), nullptr);
}

TEST_F(PointerTest, TheJoystickAreaYieldsOnlyToWorldPanelsThatAnswerTheTouch) {
    auto* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -10});
    camObject->AddComponent<Camera>()->orthographic = true;
    // A world panel (2 x 2 units, 384 px a side in the middle) with a button
    // on its left half and a label on its right half.
    auto* panelObject = GameObject::Create("Panel");
    panelObject->SetActive(false);
    panelObject->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    panelObject->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    panelObject->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    auto child = [&](const char* name, float anchorX) {
        GameObject* o = GameObject::Create(name, panelObject);
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchors({anchorX, 0}, {anchorX + 0.5f, 1});
        r->SetSizeDelta({0, 0});
        o->AddComponent<Image>();
        return r;
    };
    Probe(child("Button", 0.0f));
    child("Label", 0.5f);
    panelObject->SetActive(true);
    // The stick's area over the whole screen, and a HUD button over it.
    RectTransform* area = Add("Stick", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    area->gameObject().AddComponent<FloatingJoystick>();
    RectTransform* hud = Add("Hud", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {-100, 0}});
    Probe(hud);

    EXPECT_EQ(events().RaycastTop({540 - 150, 960}), panelObject->GetChild(0)) << "the panel's button";
    EXPECT_EQ(events().RaycastTop({540 + 150, 960}), &area->gameObject()) << "the label lets the stick have it";
    EXPECT_EQ(events().RaycastTop({540 - 100, 960}), &hud->gameObject()) << "the HUD stays on top";
    EXPECT_EQ(events().RaycastTop({100, 100}), &area->gameObject()) << "beside the panel";
    Tap({540 - 150, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));
}

// Sets up a button with two bound calls and two code handlers, all writing to the shared log. The
// constructor runs for every test, so the method name gets registered again each time.
class ButtonTest : public PointerTest {
protected:
    ButtonTest() {
        MethodRegistry::Register("Test.Note", MethodRegistry::ArgKind::String, [](Object& target, const BindingArg& a) {
            // Both conversions throw on a mismatch, so a binding with a target other than a probe
            // or an argument other than a string does not pass unnoticed.
            dynamic_cast<PointerProbe&>(target).log->push_back(std::get<std::string>(a));
        });
        rect = Add("Upgrade", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 120}, {0, 200}});
        button = rect->gameObject().AddComponent<Button>();
        // The probe here serves as the target object of the bound calls; the button itself carries
        // none.
        PointerProbe* probe = Probe(Add("Sink", {}, nullptr, false));
        button->onClick.bindings = {{probe, "Test.Note", std::string("authored 1")},
                                    {probe, "Test.Note", std::string("authored 2")}};
        button->AddListener([this] { log.push_back("code 1"); });
        button->AddListener([this] { log.push_back("code 2"); });
    }
    RectTransform* rect = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ClickRunsTheAuthoredListThenTheCodeHandlersInOrder) {
    ASSERT_TRUE(events().Tap(*rect));
    EXPECT_EQ(log, (std::vector<std::string>{"authored 1", "authored 2", "code 1", "code 2"}));
}

TEST_F(ButtonTest, PressAndReleaseAreReportedAndReleasingOffItDoesNotClick) {
    button->pressed.Add([this] { log.push_back("pressed"); });
    button->released.Add([this] { log.push_back("released"); });
    const glm::vec2 at = rect->ScreenCenter();
    events().PointerDown(0, at);
    EXPECT_TRUE(button->isPressed());
    // The button is 120 high, so 400 above its centre is well off it. The release is still
    // reported and the pressed state ends, but none of the four click handlers run.
    events().PointerUp(0, at + glm::vec2(0, 400));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(ButtonTest, NothingRunsWhileTheButtonOrItsGroupIsLocked) {
    button->interactable = false;
    events().Tap(*rect);
    // A click asked for directly from code is refused too, not just one made by a pointer.
    button->Click();
    // The button's own switch is turned back on, so the next tap is stopped by the group alone.
    button->interactable = true;
    canvas->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    events().Tap(*rect);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, TapOfACoveredButtonGoesToWhatCoversIt) {
    RectTransform* cover = Add("Cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Probe(cover);
    // Tap reports false because the button did not get it, yet the press is still delivered to the
    // cover, as the log shows.
    EXPECT_FALSE(events().Tap(*rect));
    EXPECT_EQ(log, (std::vector<std::string>{"Cover:down", "Cover:up", "Cover:click"}));
}

}  // namespace
}  // namespace engine::test
