#pragma once
// Timer: a count-down driven by the frame loop. The end is noticed on the
// first frame that begins with no time left, so StartTimer(0, cb) runs cb on
// the next frame. Callbacks of earlier starts stay registered: after N starts
// each completion runs all N, in the order added.
#include <functional>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Timer : public engine::Component {
public:
    float timeRemaining = 10.0f;
    bool timerIsRunning = false;
    engine::Event<> OnComplete;

    void StartTimer(float remainingTime, std::function<void()> onComplete);

    void Update() override;
};

}  // namespace game
