/*
 * Turns one pointer's drag into a stick direction. A press claims the stick by storing its id in
 * pointerId_, moves the background under the pointer and runs OnDrag at once. Drags with that id
 * then update input_ and the handle until the matching release, or a Reset, clears them; an id of
 * -1 means the stick is free.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FloatingJoystick::Start() {
    // A press that arrived before Start keeps its background on screen.
    if (!IsHeld() && background) background->gameObject().SetActive(false);
}

void FloatingJoystick::Reset() {
    input_ = glm::vec2(0.0f);
    pointerId_ = -1;
    if (handle) handle->SetAnchoredPosition(glm::vec2(0.0f));
    if (background) background->gameObject().SetActive(false);
}

void FloatingJoystick::SetVisible(bool visible) {
    if (!visible) Reset();
    gameObject().SetActive(visible);
}

void FloatingJoystick::OnPointerDown(const PointerEventData& e) {
    if (IsHeld() && e.pointerId != pointerId_) return;  // another finger is steering
    pointerId_ = e.pointerId;
    if (background) {
        glm::vec3 at;
        if (background->ScreenPointToWorldPoint(e.position, at)) {
            background->transform().SetPosition(at);
            background->anchoredPosition();  // take the move up into the layout
        }
        background->gameObject().SetActive(true);
    }
    OnDrag(e);
}

void FloatingJoystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointerId_ || !background) return;
    glm::vec2 local;
    if (!background->ScreenPointToLocalPoint(e.position, local)) return;
    const Rect r = background->rect();
    const glm::vec2 radius = r.size() * 0.5f;
    // A flat background has no radius to divide by, so the input stays as it was.
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    // From the background's centre, in radii.
    glm::vec2 v = (local - r.center()) / radius;
    // With a radius of 100, an offset of (150, 0) has length 1.5 and is cut to (1, 0), while (5,
    // 0) has 0.05 and falls inside the default dead zone.
    const float length = glm::length(v);
    if (length <= deadZone)
        v = glm::vec2(0.0f);
    else if (length > 1.0f)
        v /= length;
    input_ = v;
    if (handle) handle->SetAnchoredPosition(v * radius * handleRange);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointerId_) Reset();
}

}  // namespace engine
