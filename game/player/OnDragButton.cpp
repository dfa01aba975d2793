/*
 * Passes presses and drags on to a joystick looked up on demand. Enabling subscribes to a static
 * event and shows the children; a primary press raises that event to hide them on each subscribed
 * button.
 */
#include "game/player/OnDragButton.h"

#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"

namespace game {

engine::Event<bool> OnDragButton::SetChildsEvent;
engine::Event<> OnDragButton::OnDownButton;

void OnDragButton::Awake() {
    joystickCanvas = engine::GameObject::Find("JoystickCanvas");
    FindJoystick();
}

engine::FloatingJoystick* OnDragButton::FindJoystick() {
    // The canvas is searched first and the world second; the result is kept, so later drags do not
    // search again.
    if (!joystick && joystickCanvas) joystick = joystickCanvas->GetComponentInChildren<engine::FloatingJoystick>(true);
    if (!joystick) joystick = world().FindObjectOfType<engine::FloatingJoystick>(true);
    return joystick.Get();
}

void OnDragButton::OnEnable() {
    SetChildsEvent.Add(this, &OnDragButton::SetChilds);
    SetChilds(true);
}

void OnDragButton::OnDisable() { SetChildsEvent.Remove(this, &OnDragButton::SetChilds); }

void OnDragButton::OnPointerDown(const engine::PointerEventData& e) {
    // A second finger on the start panel must not start anything.
    if (!e.IsPrimary()) return;
    if (auto* stick = FindJoystick()) stick->OnPointerDown(e);
    OnDownButton.Invoke();
    SetChildsEvent.Invoke(false);
}

void OnDragButton::OnDrag(const engine::PointerEventData& e) {
    if (auto* stick = FindJoystick()) stick->OnDrag(e);
}

void OnDragButton::OnClick() {
    if (auto* stick = FindJoystick()) stick->Reset();
    // The press hid only the children, so this object stays active to forward drags until the
    // click arrives.
    gameObject().SetActive(false);
}

void OnDragButton::SetChilds(bool onoff) {
    for (auto& child : gameObject().children()) child->SetActive(onoff);
}

}  // namespace game
