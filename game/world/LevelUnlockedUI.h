#pragma once
// LevelUnlockedUI: the world map's panel for a bought level: its collection's
// progress ("caught/listed") and its passive income, as a countdown while the
// period runs (TimerNotFinishedUI) or a collect panel once it has finished
// (TimerFinishedUI). Until the home page tutorial is over the collect panel
// shows whatever the timer says, as the tutorial's first collection.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/world/TimerFinishedUI.h"
#include "game/world/TimerNotFinishedUI.h"

namespace game {

class PassiveIncomeTimer;
class WorldLevelBuilding;
class WorldMapUIManager;

class LevelUnlockedUI : public engine::Component {
public:
    // Authored (the screen is found among the parents if not).
    engine::Ref<::game::WorldMapUIManager> worldMapUIManager;
    engine::Ref<TimerFinishedUI> timerFinishedUI;
    engine::Ref<TimerNotFinishedUI> timerNotFinishedUI;
    engine::Ref<engine::Text> dinoCageCount;  // "{0}/{1}"

    ::game::WorldMapUIManager* WorldMapUIManager();
    // The park level of the selected slot.
    int Level();
    ::game::PassiveIncomeTimer* PassiveIncomeTimer();
    void UpdateUI();

    LevelUnlockedUI() = default;
    LevelUnlockedUI(const LevelUnlockedUI& other)
        : engine::Component(other),
          worldMapUIManager(other.worldMapUIManager),
          timerFinishedUI(other.timerFinishedUI),
          timerNotFinishedUI(other.timerNotFinishedUI),
          dinoCageCount(other.dinoCageCount) {}

    void OnEnable() override { UpdateUI(); }
    std::string TypeName() const override { return "LevelUnlockedUI"; }
};

}  // namespace game
