#pragma once
// InputTranslator: SDL events as the game's input. The mouse and each finger
// are pointers (press, drag, release at screen pixels, origin bottom left, as
// the canvas counts); WASD and the arrow keys and a gamepad's left stick are a
// second joystick; Esc toggles pause; focus, minimise and closing the window
// become application events. Keeps no SDL state, so it can be fed made-up
// events in tests.
#include <map>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;

namespace app::desktop {

struct InputAction {
    enum class Kind { PointerDown, PointerDrag, PointerUp, TogglePause, SpaceDown, Minimised, Restored, FocusLost, FocusGained,
                      Quit, Resized, ControllerAdded, ControllerRemoved };
    Kind kind;
    int pointer = 0;          // kMousePointer, or a finger's number (see kMousePointer)
    glm::vec2 position{0.0f};  // screen pixels from the bottom left
    int device = 0;           // joystick index or instance id for controller changes
};

class InputTranslator {
public:
    // Window size in SDL's coordinates and the drawable size in pixels.
    void SetScreen(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    std::vector<InputAction> Translate(const SDL_Event& event);

    // The keys' and the gamepad's direction on the ground: x right, y forward
    // (up the screen), length at most 1.
    glm::vec2 Stick() const;
    glm::vec2 KeyStick() const;
    glm::vec2 PadStick() const { return pad_; }

    static constexpr float kPadDeadZone = 0.2f;
    // Pointer numbers: the mouse is the first (primary) pointer, and so is
    // the first finger on a touch screen, as on a phone: the game starts and
    // steers with the primary pointer only. A finger takes the lowest number
    // free (0 while the mouse button is up and no other finger holds it); a
    // mouse press while a finger holds 0 is ignored. -1 means "none".
    static constexpr int kMousePointer = 0;

private:
    glm::vec2 FromWindow(float x, float y) const;
    int FingerPointer(long long fingerId, bool allocate);
    bool FingerHolds(int pointer) const;

    glm::ivec2 window_{1, 1}, drawable_{1, 1};
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    glm::vec2 padRaw_{0.0f}, pad_{0.0f};
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;  // SDL finger id -> pointer number
};

}  // namespace app::desktop
