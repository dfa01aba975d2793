#pragma once
// ScriptableEvent: an authored event channel, a data asset that scene objects
// of any level or template can name. Whatever raises it (a tutorial step, a
// binding in a template) need not know who listens; listeners subscribe while
// they are enabled (ScriptableEventListener).
#include <functional>

#include "engine/content/DataAsset.h"
#include "engine/event/Event.h"

namespace game {

class ScriptableEvent : public engine::DataAsset {
public:
    // Returns the token that unsubscribes the action again.
    virtual engine::EventToken Subscribe(std::function<void()> action) = 0;
    virtual void Unsubscribe(engine::EventToken token) = 0;
    virtual void Invoke() = 0;
};

}  // namespace game
