/*
 * Turns a wanted direction into pointer events on the scene's FloatingJoystick: one press at the
 * centre of its area, a drag on each call, and a release on (0, 0). The press and its centre are
 * remembered between calls.
 */
#include "app/StickSteering.h"

#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"

namespace app {

void StickSteering::Steer(engine::World& world, float x, float z) {
    auto* stick = world.FindObjectOfType<engine::FloatingJoystick>();
    if (!stick) {
        if (x == 0.0f && z == 0.0f) return;
        throw SteeringError("joystick: there is no active FloatingJoystick in the scene");
    }
    engine::PointerEventData e;
    e.pointerId = kStickPointer;
    if (x == 0.0f && z == 0.0f) {
        if (held_) stick->OnPointerUp(e);
        held_ = false;
        return;
    }
    auto* area = stick->GetComponent<engine::RectTransform>();
    if (!area || !stick->background) throw SteeringError("joystick: the joystick has no area or background");
    // held_ records only the press sent from here; if the stick no longer reports being held, the
    // press is sent again before the drag.
    if (!held_ || !stick->IsHeld()) {
        centre_ = area->ScreenRect().center();
        e.position = e.pressPosition = centre_;
        stick->OnPointerDown(e);
        held_ = true;
    }
    // Half the background's width is a full push: with a width of 200, x = 0.5 drags 50 to the
    // side of the centre.
    float radius = stick->background->ScreenRect().size().x * 0.5f;
    e.pressPosition = centre_;
    e.position = centre_ + glm::vec2(x, z) * radius;
    stick->OnDrag(e);
}

}  // namespace app
