#pragma once
// OnDragButton: a screen-covering button over the joystick. The first press
// on it starts play and is handed to the joystick at once, so the same touch
// already walks the keeper; the drags that follow go to the joystick too.
#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class FloatingJoystick;
}

namespace game {

class OnDragButton : public engine::Component, public engine::IPointerDownHandler, public engine::IDragHandler {
public:
    // Shows or hides the children of every such button.
    static engine::Event<bool> SetChildsEvent;
    // Raised when the button is pressed (the start of play).
    static engine::Event<> OnDownButton;

    engine::Ref<engine::GameObject> joystickCanvas;  // the object named "JoystickCanvas"
    engine::Ref<engine::FloatingJoystick> joystick;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    // Bound to the button's click: the press is over, so is the start panel.
    void OnClick();
    void SetChilds(bool onoff);

    OnDragButton() = default;
    OnDragButton(const OnDragButton&) = default;
    // The events are static; a world torn down without lifecycle calls must
    // not leave us on them.
    ~OnDragButton() override { SetChildsEvent.Remove(this, &OnDragButton::SetChilds); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "OnDragButton"; }

private:
    engine::FloatingJoystick* FindJoystick();
};

}  // namespace game
