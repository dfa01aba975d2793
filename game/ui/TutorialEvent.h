#pragma once
// TutorialEvent: the event channel the tutorial's steps raise when they start
// and complete. Its callbacks run in the order they subscribed; one that
// subscribes or leaves while the channel runs takes effect from the next raise.
#include <functional>
#include <string>

#include "engine/event/Event.h"
#include "game/ui/ScriptableEvent.h"

namespace game {

class TutorialEvent : public ScriptableEvent {
public:
    engine::Event<> callback;

    engine::EventToken Subscribe(std::function<void()> action) override { return callback.Add(std::move(action)); }
    void Unsubscribe(engine::EventToken token) override { callback.Remove(token); }
    void Invoke() override;
    // Raises the channel again from inside one of its own callbacks (a loop
    // of bindings) only up to this depth; deeper raises are refused with an
    // error line instead of overflowing the stack.
    static constexpr int MaxDepth = 8;

private:
    int depth_ = 0;
};

}  // namespace game
