#pragma once
// DelayedAction: runs an authored action list a set time after TakeAction.
// Every call starts its own wait; calls do not cancel each other.
#include "engine/content/Binding.h"
#include "engine/scene/Component.h"

namespace game {

class DelayedAction : public engine::Component {
public:
    float duration = 0.0f;         // seconds, authored
    engine::CallbackList action;   // authored

    void TakeAction();

private:
    engine::Routine Run();
};

}  // namespace game
