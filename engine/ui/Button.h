#pragma once
// Button: a press area that runs its click list when pressed and released
// over it while interactable. The authored bindings run first, in their
// order, then the handlers added from code, in theirs.
#include <functional>
#include <string>

#include "engine/content/Binding.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // Authored.
    bool interactable = true;
    CallbackList onClick;
    // The sprite the button's image shows while pressed; none: the image darkens.
    std::string pressedSprite;

    // Code handlers of a click, and of the press going down and up.
    Event<> clickListeners;
    Event<> pressed;
    Event<> released;
    EventToken AddListener(std::function<void()> handler) { return clickListeners.Add(std::move(handler)); }
    void RemoveListener(EventToken token) { clickListeners.Remove(token); }

    // Interactable and not locked by a canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // Runs the click as if it had been tapped (when interactable).
    void Click();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
