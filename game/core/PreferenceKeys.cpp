#include "game/core/PreferenceKeys.h"

#include <fmt/format.h>

#include "game/core/Constants.h"

namespace game {

std::string PreferenceKeys::SpecialTutorialStep(int step) {
    return fmt::format("{0}{1}", Constants::SpecialTutorialStep, step);
}
std::string PreferenceKeys::FeederUpgradeOpen(int level) {
    return fmt::format("{0}_{1}", level, Constants::FirstTimeFeederUpgradeOpen);
}
std::string PreferenceKeys::OpeningCinematic(int level) { return fmt::format("{0}_OpeningCinematic", level); }
std::string PreferenceKeys::LevelUpBonusOwed(std::string_view enclosureId) {
    return fmt::format("{0}_levelUpBonusOwed", enclosureId);
}
std::string PreferenceKeys::PositionSaved(int level) { return fmt::format("Level{0}_isPositionSaved", level); }
std::string PreferenceKeys::RidingDinoIndex(int level) { return fmt::format("{0}_ridingDinoIndex", level); }
std::string PreferenceKeys::PathUnlocked(int pathCount, std::string_view tilePurchase,
                                         std::string_view enclosurePurchase) {
    return fmt::format("{0}_{1}_{2}", pathCount, tilePurchase, enclosurePurchase);
}
std::string PreferenceKeys::Discovered(std::string_view greatGrandparent, std::string_view grandparent,
                                       std::string_view parent, std::string_view object) {
    return fmt::format("{0}_{1}_{2}_{3}_discovered", greatGrandparent, grandparent, parent, object);
}

}  // namespace game
