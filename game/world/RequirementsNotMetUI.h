#pragma once
// RequirementsNotMetUI: how far the previous level's collection is from a
// locked level's requirement ("caught/needed").
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace game {

class LevelLockedUI;
class WorldMapUIManager;

class RequirementsNotMetUI : public engine::Component {
public:
    // Authored (both found among the parents if not).
    engine::Ref<LevelLockedUI> levelLockedUI;
    engine::Ref<engine::Text> dinoAmountTMP;  // "{0}/{1}"
    engine::Ref<WorldMapUIManager> worldMapUIManager;

    void UpdateUI();

    RequirementsNotMetUI() = default;
    RequirementsNotMetUI(const RequirementsNotMetUI& other)
        : engine::Component(other),
          levelLockedUI(other.levelLockedUI),
          dinoAmountTMP(other.dinoAmountTMP),
          worldMapUIManager(other.worldMapUIManager) {}

    void OnEnable() override { UpdateUI(); }
    std::string TypeName() const override { return "RequirementsNotMetUI"; }
};

}  // namespace game
