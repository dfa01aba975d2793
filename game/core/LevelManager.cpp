/*
 * Reacts to two bus events: a level load replaces whatever is under the play zone with a new
 * instance of the template, and opening the world map empties it. A load checks everything it
 * needs before removing anything, so a refused request leaves the present level and the stored
 * number as they were. The keeper's position is announced last, once the level exists.
 */
#include "game/core/LevelManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "game/core/BusSystem.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/Level.h"
#include "game/core/PlayerData.h"

namespace game {

// The event is created on first use and shared by all managers, so listeners can subscribe before
// one exists.
engine::Event<glm::vec3>& LevelManager::OnPlaceCharacter() {
    static engine::Event<glm::vec3> event;
    return event;
}

void LevelManager::OnEnable() {
    auto* bus = BusSystem::Bus();
    if (!bus) {
        engine::Log::Error("There is no event bus: the game manager must be created before the level manager", this);
        return;
    }
    bus->OnNewLevelLoad.Add(this, &LevelManager::HandleNewLevelLoad);
    bus->OnWorldMapOpen.Add(this, &LevelManager::HandleWorldMap);
}

void LevelManager::OnDisable() {
    // The bus may already be gone at shutdown, and then there is nothing to unsubscribe from.
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelLoad.Remove(this, &LevelManager::HandleNewLevelLoad);
        bus->OnWorldMapOpen.Remove(this, &LevelManager::HandleWorldMap);
    }
}

void LevelManager::HandleNewLevelLoad(int level) {
    if (levelList.empty()) {
        engine::Log::Error("Level list is empty!", this);
        return;
    }
    // With 5 levels, 0 to 4 pass; -1, the stored number for the world map, is refused.
    if (level < 0 || level >= GetLevelLength()) {
        engine::Log::Error("Level " + std::to_string(level) + " is not in the level list (" +
                               std::to_string(GetLevelLength()) + " levels)",
                           this);
        return;
    }
    const engine::GameObject* original = levelList[static_cast<size_t>(level)].Get();
    if (!original) {
        engine::Log::Error("Level " + std::to_string(level) + " has no template", this);
        return;
    }
    if (!playzone) {
        engine::Log::Error("The level manager has no play zone", this);
        return;
    }
    ExtensionMethods::RemoveAllChildren(*playzone);
    currentLevel_ = world().Instantiate(*original, &playzone->transform());
    // Stored before the placement event, so its listeners already read the new number.
    PlayerData::SetCurrentLevel(level);

    auto* levelComponent = currentLevel_->GetComponent<Level>();
    // The level stays loaded and stored in this case; only the keeper's placement is skipped.
    if (!levelComponent) {
        engine::Log::Error(currentLevel_->name() + " has no Level component", this);
        return;
    }
    if (levelComponent->levelStartPos)
        OnPlaceCharacter().Invoke(levelComponent->levelStartPos->transform().position());
}

void LevelManager::HandleWorldMap() {
    // The stored level number is not changed here.
    if (playzone) ExtensionMethods::RemoveAllChildren(*playzone);
}

}  // namespace game
