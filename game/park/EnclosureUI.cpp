/*
 * Writes an enclosure's level and food into its label and bars, skipping any widget that was not
 * linked.
 */
#include "game/park/EnclosureUI.h"

#include <fmt/format.h>

namespace game {

void EnclosureUI::Awake() {
    if (!worldLabel) worldLabel = GetComponent<WorldLabel>();
}

void EnclosureUI::Open() {
    if (worldLabel) worldLabel->PopUp();
}

void EnclosureUI::Close() {
    if (worldLabel) worldLabel->PopDown();
}

void EnclosureUI::UpdateLevelText(int level, bool max) {
    if (levelText) levelText->text = max ? std::string("MAX") : fmt::format("Level {0}", level + 1);
}

void EnclosureUI::UpdateFoodText(float food, float maxFood) {
    if (foodText) foodText->text = fmt::format("Food {0}/{1}", food, maxFood);
    // A feeder with no capacity shows an empty bar; the test avoids a division by zero.
    if (foodBar) foodBar->SetFillAmount(maxFood > 0.0f ? food / maxFood : 0.0f);
}

void EnclosureUI::UpdateCountText(int count, int minCount, int maxCount, bool max) {
    if (max) {
        SetLevelFill(1.0f);
        return;
    }
    // With thresholds 5 and 10, a count of 7 fills 2/5, or 0.4. Thresholds that do not rise give a
    // full bar.
    const int span = maxCount - minCount;
    SetLevelFill(span > 0 ? static_cast<float>(count - minCount) / static_cast<float>(span) : 1.0f);
}

void EnclosureUI::SetLevelFill(float fill) {
    if (levelBar) levelBar->SetFillAmount(fill);
}

}  // namespace game
