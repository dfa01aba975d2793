#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/InputTranslator.h"

using app::desktop::InputAction;
using app::desktop::InputTranslator;
using K = InputAction::Kind;

namespace {

// SDL_Event is a union, so the fields filled in must be those of the event's type. The motion
// event's button mask stays zero, so a drag can only be recognised from an earlier press.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the keycode is filled in and the scancode stays zero, so the translator has to go by
// keycode.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

}  // namespace

// The drawable is twice the window in each direction, and y is turned to count from the bottom:
// (100, 50) becomes x = 200 and y = 600 - 100 = 500.
TEST(DesktopInput, MouseIsTheFirstPointerInDrawablePixelsFromTheBottom) {
    InputTranslator in;
    in.SetScreen({400, 300}, {800, 600});  // a high-density screen
    EXPECT_TRUE(in.Translate(Mouse(SDL_MOUSEMOTION, 10, 10)).empty()) << "hovering is not a drag";
    auto down = in.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, K::PointerDown);
    EXPECT_EQ(down[0].pointer, InputTranslator::kMousePointer);
    EXPECT_FLOAT_EQ(down[0].position.x, 200.0f);
    EXPECT_FLOAT_EQ(down[0].position.y, 500.0f);
    auto drag = in.Translate(Mouse(SDL_MOUSEMOTION, 120, 60));
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_EQ(drag[0].kind, K::PointerDrag);
    EXPECT_EQ(in.Translate(Mouse(SDL_MOUSEBUTTONUP, 120, 60))[0].kind, K::PointerUp);
    EXPECT_TRUE(in.Translate(Mouse(SDL_MOUSEBUTTONUP, 120, 60)).empty()) << "a release needs a press";
}

// The game starts and steers with the primary pointer only, so on a touch
// screen the first finger must be pointer 0, as the mouse is.
TEST(DesktopInput, TheFirstFingerIsThePrimaryPointerAndMouseCopiesOfTouchesAreIgnored) {
    InputTranslator in;
    in.SetScreen({100, 200}, {100, 200});
    auto a = in.Translate(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    auto b = in.Translate(Finger(SDL_FINGERDOWN, 91, 0.5f, 1.0f));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].pointer, 0);
    EXPECT_EQ(b[0].pointer, 1);
    EXPECT_FLOAT_EQ(a[0].position.x, 25.0f);
    EXPECT_FLOAT_EQ(a[0].position.y, 150.0f);
    EXPECT_FLOAT_EQ(b[0].position.y, 0.0f);
    EXPECT_EQ(in.Translate(Finger(SDL_FINGERMOTION, 91, 0.6f, 0.9f))[0].pointer, 1);
    EXPECT_EQ(in.Translate(Finger(SDL_FINGERUP, 77, 0.3f, 0.3f))[0].kind, K::PointerUp);
    // The freed number goes to the next finger; an unknown finger moving is ignored.
    EXPECT_EQ(in.Translate(Finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f))[0].pointer, 0);
    EXPECT_TRUE(in.Translate(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f)).empty());
    EXPECT_TRUE(in.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)).empty());
}

TEST(DesktopInput, TheMouseAndAFingerNeverShareThePrimaryPointer) {
    struct Case {
        const char* what;
        bool mouseFirst;
        int fingerPointer;  // the finger's number
        bool mouseHeard;    // whether the mouse press reaches the game
    } cases[] = {
        {"the mouse holds 0: the finger takes 1", true, 1, true},
        {"a finger holds 0: the mouse press is ignored", false, 0, false},
    };
    for (const auto& c : cases) {
        InputTranslator in;
        in.SetScreen({100, 200}, {100, 200});
        std::vector<InputAction> mouse, finger;
        if (c.mouseFirst) mouse = in.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
        finger = in.Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
        if (!c.mouseFirst) mouse = in.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
        ASSERT_EQ(finger.size(), 1u) << c.what;
        EXPECT_EQ(finger[0].pointer, c.fingerPointer) << c.what;
        EXPECT_EQ(mouse.size(), c.mouseHeard ? 1u : 0u) << c.what;
        // A release of a press the game never heard is not sent either.
        if (!c.mouseHeard) {
            EXPECT_TRUE(in.Translate(Mouse(SDL_MOUSEBUTTONUP, 5, 5)).empty()) << c.what;
        }
    }
}

// W with the right arrow sums to (1, 1), which is scaled to about (0.707, 0.707) so that diagonals
// are no faster. Adding S cancels the vertical part and leaves (1, 0).
TEST(DesktopInput, KeysMakeAStickOfLengthAtMostOne) {
    InputTranslator in;
    in.Translate(Key(SDL_KEYDOWN, SDLK_w));
    EXPECT_EQ(in.KeyStick(), glm::vec2(0, 1));
    in.Translate(Key(SDL_KEYDOWN, SDLK_RIGHT));
    EXPECT_NEAR(glm::length(in.KeyStick()), 1.0f, 1e-6f);
    EXPECT_GT(in.KeyStick().x, 0.7f);
    in.Translate(Key(SDL_KEYDOWN, SDLK_s));  // up and down cancel
    EXPECT_EQ(in.KeyStick(), glm::vec2(1, 0));
    in.Translate(Key(SDL_KEYUP, SDLK_RIGHT));
    in.Translate(Key(SDL_KEYUP, SDLK_w));
    in.Translate(Key(SDL_KEYUP, SDLK_s));
    EXPECT_EQ(in.Stick(), glm::vec2(0, 0));
}

TEST(DesktopInput, GamepadStickHasADeadZoneAndAddsToTheKeys) {
    InputTranslator in;
    // 5000 of 32767 is about 0.15 of full travel.
    in.Translate(Axis(SDL_CONTROLLER_AXIS_LEFTX, 5000));  // inside the dead zone
    EXPECT_EQ(in.PadStick(), glm::vec2(0, 0));
    // SDL reports one axis per event, so x is put back to zero before y is pushed.
    in.Translate(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    // SDL's y axis is negative when pushed away, so -32767 has to come out as +1.
    in.Translate(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed away: forward
    EXPECT_NEAR(in.PadStick().y, 1.0f, 1e-5f);
    in.Translate(Key(SDL_KEYDOWN, SDLK_d));
    // The pad's (0, 1) and the key's (1, 0) add up to a length of about 1.41, which is cut back to
    // 1.
    EXPECT_NEAR(glm::length(in.Stick()), 1.0f, 1e-5f);
}

TEST(DesktopInput, EscapeWindowAndQuitEvents) {
    InputTranslator in;
    EXPECT_EQ(in.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE))[0].kind, K::TogglePause);
    EXPECT_TRUE(in.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE, true)).empty()) << "a held key pauses once";
    EXPECT_EQ(in.Translate(Key(SDL_KEYDOWN, SDLK_SPACE))[0].kind, K::SpaceDown);
    EXPECT_TRUE(in.Translate(Key(SDL_KEYDOWN, SDLK_SPACE, true)).empty()) << "a held space goes down once";
    // Letting go of space produces no action; only the press is reported.
    EXPECT_TRUE(in.Translate(Key(SDL_KEYUP, SDLK_SPACE)).empty());
    struct Case {
        Uint8 event;
        K kind;
    } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, K::FocusLost}, {SDL_WINDOWEVENT_FOCUS_GAINED, K::FocusGained},
                 {SDL_WINDOWEVENT_MINIMIZED, K::Minimised},  {SDL_WINDOWEVENT_RESTORED, K::Restored},
                 {SDL_WINDOWEVENT_CLOSE, K::Quit}};
    // Each window event must give exactly one action.
    for (const auto& c : cases) {
        auto out = in.Translate(Window(c.event));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, c.kind);
    }
    // Quitting arrives as an event type of its own as well as through the window's close event,
    // and both must end in Quit.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(in.Translate(quit)[0].kind, K::Quit);
}
