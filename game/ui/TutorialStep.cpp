#include "game/ui/TutorialStep.h"

#include <filesystem>

namespace game {

std::string TutorialStep::Name() const {
    if (assetPath().empty()) return typeName();
    return std::filesystem::path(assetPath()).stem().string();
}

}  // namespace game
