#pragma once
// TimerNotFinishedUI: the world map's countdown of a bought level's passive
// income period ("mm m : ss s "); once the period has finished the panel
// switches to the collect panel. Shown, it lets the level be played.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace game {

class LevelUnlockedUI;

class TimerNotFinishedUI : public engine::Component {
public:
    // Authored (the panel is found among the parents if not).
    engine::Ref<LevelUnlockedUI> levelUnlockedUI;
    engine::Ref<engine::Text> timerCountText;

    void UpdateUI(double timer);

    TimerNotFinishedUI() = default;
    TimerNotFinishedUI(const TimerNotFinishedUI& other);

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "TimerNotFinishedUI"; }
};

}  // namespace game
