#include "game/ui/ProgressTutorial.h"

#include "engine/platform/Preferences.h"

namespace game {

void ProgressTutorial::Progress(const std::string& key) {
    if (engine::Preferences::GetInt(key, 0) == 1) return;
    // Stored first: a binding that reaches this milestone again finds it passed.
    engine::Preferences::SetInt(key, 1);
    action.Invoke();
    engine::Preferences::Save();
}

}  // namespace game
