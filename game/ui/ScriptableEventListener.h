#pragma once
// ScriptableEventListener: runs its authored bindings whenever its channel is
// raised, while it is enabled (a step's start shows its hint, say).
#include <string>

#include "engine/content/Binding.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "game/ui/ScriptableEvent.h"

namespace game {

class ScriptableEventListener : public engine::Component {
public:
    engine::Ref<ScriptableEvent> myEvent;  // authored
    engine::CallbackList actions;          // authored

    ScriptableEventListener() = default;
    ScriptableEventListener(const ScriptableEventListener& other)
        : engine::Component(other), myEvent(other.myEvent), actions(other.actions) {}
    ~ScriptableEventListener() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "ScriptableEventListener"; }

private:
    void Leave();
    engine::Ref<ScriptableEvent> subscribedTo_;
    engine::EventToken token_ = 0;
};

}  // namespace game
