#include "game/ui/OpeningCinematic.h"

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/ui/TutorialManager.h"

namespace game {

void OpeningCinematic::Start() {
    if (!tutorialManager) tutorialManager = TutorialManager::Instance();
    const std::string key = PreferenceKeys::OpeningCinematic(PlayerData::CurrentLevel());
    if (engine::Preferences::GetInt(key, 0) != 0) return;
    if (!tutorialManager) {
        engine::Log::Error(gameObject().Path() + ": no tutorial in the level to play the opening flight", this);
        return;
    }
    tutorialManager->ActivateSpecialStep(openingCinematicStep.Get());
    engine::Preferences::SetInt(key, 1);
}

}  // namespace game
