#pragma once
// CounterBump: the cash counter bumps (a quick punch of its scale) each time
// the cash it shows goes up, so a coin arriving is felt as well as counted.
// Only the counter's picture moves.
#include "engine/scene/Component.h"

namespace game {

class CounterBump : public engine::Component {
public:
    // Authored.
    float punch = 0.18;     // how much larger at the bump's height, a share of its size
    float duration = 0.25;  // seconds

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Subscribe();
    void HandleCash(int cash);
    bool subscribed_ = false;
    bool known_ = false;
    int last_ = 0;
};

}  // namespace game
