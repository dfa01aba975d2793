#pragma once
// LairUI: the countdown over an alpha's lair, "HH h MM m SS s " of what is
// left after this frame (whole days are not shown).
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

class LairUI : public engine::Component {
public:
    engine::Ref<engine::Text> timerTMPRO;  // authored

    void UpdateUI(float timer);
    // The text for `shown` seconds left; parts of a second are cut off.
    static std::string CountdownText(double shown);

    std::string TypeName() const override { return "LairUI"; }
};

}  // namespace game
