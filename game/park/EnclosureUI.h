#pragma once
// EnclosureUI: the floating label over an enclosure: its level ("Level n",
// "MAX" at the top) with the bar toward the next level, and the food count
// with its bar. It pops up while the keeper stands in the enclosure's volume.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/park/WorldLabel.h"

namespace game {

class EnclosureUI : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> foodText;
    engine::Ref<engine::Image> levelBar;
    engine::Ref<engine::Image> foodBar;
    // Found when created.
    engine::Ref<WorldLabel> worldLabel;

    void Open();
    void Close();
    // "MAX" at the top level, else "Level {level + 1}".
    void UpdateLevelText(int level, bool max);
    // "Food {food}/{maxFood}" and the food bar.
    void UpdateFoodText(float food, float maxFood);
    // The level bar between the previous and the next threshold (full at the top).
    void UpdateCountText(int count, int minCount, int maxCount, bool max);
    void SetLevelFill(float fill);

    float LevelFill() const { return levelBar ? levelBar->fillAmount() : 0.0f; }
    std::string LevelLabel() const { return levelText ? levelText->text : ""; }

    EnclosureUI() = default;
    EnclosureUI(const EnclosureUI& other)
        : engine::Component(other), levelText(other.levelText), countText(other.countText), foodText(other.foodText),
          levelBar(other.levelBar), foodBar(other.foodBar) {}
    void Awake() override;
    std::string TypeName() const override { return "EnclosureUI"; }
};

}  // namespace game
