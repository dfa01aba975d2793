#include "game/ui/TutorialEvent.h"

#include "engine/base/Log.h"

namespace game {

void TutorialEvent::Invoke() {
    if (depth_ >= MaxDepth) {
        engine::Log::Error(DisplayName() + ": raised again from its own listeners " + std::to_string(depth_) +
                           " times; the loop is broken here");
        return;
    }
    ++depth_;
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth_};
    callback.Invoke();
}

}  // namespace game
