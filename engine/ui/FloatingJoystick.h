#pragma once
// FloatingJoystick: an on-screen stick that appears where its area is
// pressed. Dragging moves the handle within the background's radius; the
// input is the offset over that radius, at most 1 long and zero inside the
// dead zone. GroundDirection puts it on the ground plane (horizontal on x,
// vertical on z). Another element can hand it a press and drags (a screen
// button that starts play and lets the same touch steer at once).
//
// Only the pointer that pressed steers it; releasing, Reset, hiding or
// disabling it brings the input back to zero and hides the background.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class RectTransform;

class FloatingJoystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    // Authored.
    Ref<RectTransform> background;  // a child of this area; shown while pressed
    Ref<RectTransform> handle;      // a child of the background
    float handleRange = 1.0f;
    float deadZone = 0.1f;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    glm::vec3 GroundDirection() const { return {input_.x, 0.0f, input_.y}; }
    bool IsHeld() const { return pointerId_ >= 0; }

    void Reset();
    void SetVisible(bool visible);  // shows or hides the whole widget

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Start() override;
    void OnDisable() override { Reset(); }

private:
    glm::vec2 input_{0.0f};
    int pointerId_ = -1;
};

}  // namespace engine
