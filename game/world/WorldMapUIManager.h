#pragma once
// WorldMapUIManager: the world map screen. Slot n (1 to N, N the park levels
// the level manager knows) shows park level n - 1 and its building; slot
// N + 1 is the end, which shows no level. Left and right move the view
// between buildings (the animator's "to_level{n}" and "to_level{n}_back"
// states, the 1-based slot) and refresh the panels; play loads the selected
// park. The play button is offered only while the selected level is bought.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class LevelLockedUI;
class LevelManager;
class LevelUnlockedUI;
class WorldLevelBuilding;

class WorldMapUIManager : public engine::Component {
public:
    static constexpr float ButtonCoolDown = 0.5f;
    static constexpr float FadedAlpha = 0.4f;  // a button that cannot be pressed
    static constexpr const char* ToLevelState = "to_level{0}";
    static constexpr const char* ToLevelBackState = "to_level{0}_back";

    // Authored.
    engine::Ref<LevelLockedUI> levelLockedUI;
    engine::Ref<LevelUnlockedUI> levelUnlockedUI;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> dinoAmountText;  // its holder is hidden on the end slot
    engine::Ref<engine::Button> leftButton, rightButton, playButton, rewardButton;
    engine::Ref<engine::GameObject> worldMapEnvironment;
    engine::Ref<engine::Animator> worldMapAnimator;
    engine::Ref<LevelManager> levelManager;
    // State.
    int32_t selectedWorld = 1;
    std::vector<engine::Ref<WorldLevelBuilding>> worldLevelBuildings;

    int32_t SelectedWorld() const { return selectedWorld; }
    // Clamped to [1, N + 1].
    void SetSelectedWorld(int32_t value);
    // The park levels (N).
    int LevelCount() const;
    bool IsEndSlot() const { return selectedWorld == LevelCount() + 1; }
    // The buildings in scene order, collected from the environment (hidden
    // ones included) when none are known yet.
    const std::vector<engine::Ref<WorldLevelBuilding>>& GetWorldLevelBuildings();
    const std::vector<engine::Ref<WorldLevelBuilding>>& WorldLevelBuildings() { return GetWorldLevelBuildings(); }
    // Building `index` (0-based), or null.
    WorldLevelBuilding* Building(int index);
    engine::Button* PlayButton() const { return playButton.Get(); }

    // Makes a button pressable or not, and shows which: one that cannot be
    // pressed is drawn faded.
    static void Offer(engine::Button* button, bool offered);

    void LeftButtonClick();
    void RightButtonClick();
    void PlayButtonClick();
    void UpdateUI();

    // The "worldMap" dump.
    nlohmann::json Report();

    WorldMapUIManager() = default;
    WorldMapUIManager(const WorldMapUIManager& other);

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "WorldMapUIManager"; }

private:
    // What the panels' texts say, those showing.
    nlohmann::json PanelTexts();
    void Browse(int32_t to, const char* stateFormat);
    void UpdateArrows();
    engine::Routine CoolDown();
    bool coolingDown_ = false;
};

}  // namespace game
