#pragma once
// WorldLabel: a floating panel over an enclosure, a building, a chest or an
// upgrade station. It pops up (grows to maxScale with an out-back ease) when
// the keeper comes close and pops down (to minScale, in-back) when the keeper
// leaves; popped down to 0 it is hidden.
#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace game {

class WorldLabel : public engine::Component {
public:
    static constexpr float ANIMATION_DURATION = 0.4f;

    // Authored.
    bool startHidden = false;
    float minScale = 0.0f;
    float maxScale = 1.0f;
    // Found on the first frame.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Canvas> canvasParent;
    // State.
    bool showing = false;

    // Runs each time the popped-down label is hidden (an upgrade house plays
    // its upgrade effect then).
    engine::Event<> onHidden;

    void PopUp();
    void PopDown();

    WorldLabel() = default;
    WorldLabel(const WorldLabel& other)
        : engine::Component(other), startHidden(other.startHidden), minScale(other.minScale), maxScale(other.maxScale) {}
    void Start() override;
    std::string TypeName() const override { return "WorldLabel"; }

private:
    void Hide();
    bool started_ = false;
    bool popped_ = false;  // popped before its first frame
};

}  // namespace game
