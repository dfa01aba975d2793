#pragma once
// LevelLockedUI: the world map's panel for a level not yet bought. It shows
// the price (RequirementsMetUI) once enough species of the previous level
// are caught, the progress towards that (RequirementsNotMetUI) before.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/world/RequirementsMetUI.h"
#include "game/world/RequirementsNotMetUI.h"

namespace game {

class WorldLevelBuilding;
class WorldMapUIManager;

class LevelLockedUI : public engine::Component {
public:
    // Authored (the screen is found among the parents if not).
    engine::Ref<WorldMapUIManager> worldMapUIManager;
    engine::Ref<RequirementsMetUI> requirementsMetUI;
    engine::Ref<RequirementsNotMetUI> requirementsNotMetUI;

    // The selected slot's building and the one before it (the first building
    // for the first slot).
    WorldLevelBuilding* Selected();
    WorldLevelBuilding* Previous();
    void UpdateUI();

    LevelLockedUI() = default;
    LevelLockedUI(const LevelLockedUI& other)
        : engine::Component(other),
          worldMapUIManager(other.worldMapUIManager),
          requirementsMetUI(other.requirementsMetUI),
          requirementsNotMetUI(other.requirementsNotMetUI) {}

    void OnEnable() override { UpdateUI(); }
    std::string TypeName() const override { return "LevelLockedUI"; }

private:
    WorldMapUIManager* Screen();
};

}  // namespace game
