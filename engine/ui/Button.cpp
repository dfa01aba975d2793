/*
 * Turns pointer input into press, release and click events, checking interactability when a press
 * or click arrives.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Of(gameObject()).interactable;
}

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
    clickListeners.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    pressed.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
    // Tests the flag, not interactability, so a button locked mid-press still sends released; once
    // OnDisable has cleared it, nothing is sent.
    if (!pressed_) return;
    pressed_ = false;
    released.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
