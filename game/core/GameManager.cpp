#include "game/core/GameManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/Constants.h"
#include "game/core/Device.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerData.h"
#include "game/core/Vibration.h"

namespace game {
namespace {
// A Ref, so a world torn down without lifecycle calls leaves no dangling manager.
engine::Ref<GameManager> instance;
}

// Can return null when there is no current world or the search finds no manager, so callers must
// check.
GameManager* GameManager::Instance() {
    if (!instance)
        if (auto* world = engine::World::Current()) instance = world->FindObjectOfType<GameManager>();
    return instance.Get();
}

void GameManager::Awake() {
    // A search through Instance() may already have stored this very object, which must not count
    // as a duplicate.
    if (instance && instance.Get() != this) {
        // The object lives on until the end of the frame, so this flag makes its remaining
        // callbacks return early; its bus is never created and would be null there.
        duplicate_ = true;
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    Device::SetSleepTimeout(SleepTimeout::NeverSleep);
    // Must exist before OnEnable, which subscribes to it.
    bus = std::make_unique<BusSystem>();
}

void GameManager::OnEnable() {
    if (duplicate_) return;
    // Shows the stored balance once, before any change arrives.
    bus->CallUpdateCashText(PlayerData::Cash());
    bus->OnNewLevelStart.Add(this, &GameManager::StartGame);
    bus->OnLevelDone.Add(this, &GameManager::HandleLevelDone);
    bus->OnAddCash.Add(this, &GameManager::AddCash);
    bus->OnUpdateCash.Add(this, &GameManager::UpdateCash);
}

void GameManager::OnDisable() {
    if (duplicate_) return;
    bus->OnNewLevelStart.Remove(this, &GameManager::StartGame);
    bus->OnLevelDone.Remove(this, &GameManager::HandleLevelDone);
    bus->OnAddCash.Remove(this, &GameManager::AddCash);
    bus->OnUpdateCash.Remove(this, &GameManager::UpdateCash);
}

void GameManager::OnDestroy() {
    if (duplicate_) return;
    Device::SetSleepTimeout(SleepTimeout::SystemSetting);
    // Cleared only by its holder, so a later search can find a new manager.
    if (instance.Get() == this) instance.Reset();
}

void GameManager::Start() {
    if (duplicate_) return;
    engine::Analytics::Initialize();
    if (engine::Preferences::GetInt(Constants::FirstTimeOpening, 1) == 1) {
        bus->CallNewLevelLoad(0, false);
        engine::Preferences::SetInt(Constants::FirstTimeOpening, 0);
        return;
    }
    // Left on the world map: it opens again, without a save (nothing has
    // changed) and with the stored level left at -1.
    if (PlayerData::CurrentLevel() == -1) {
        bus->OnWorldMapOpen.Invoke();
        return;
    }
    bus->CallNewLevelLoad(StartLevel(), false);
}

// The stored level, or the first one when it names no level of this game:
// loading nothing would leave the keeper falling through an empty world.
int GameManager::StartLevel() {
    const int level = PlayerData::CurrentLevel();
    LevelManager* levels = levelMan ? levelMan.Get() : world().FindObjectOfType<LevelManager>();
    const int count = levels ? levels->GetLevelLength() : 0;
    if (count == 0 || (level >= 0 && level < count)) return level;
    engine::Log::Error("The stored current level " + std::to_string(level) + " is not a level of this game (" +
                           std::to_string(count) + " levels); the first level is loaded",
                       this);
    return 0;
}

void GameManager::AddCash(int value) {
    // Held at the limits rather than wrapping round to a negative balance.
    PlayerData::SetCash(PlayerData::Saturated(static_cast<int64_t>(PlayerData::Cash()) + value));
    bus->CallUpdateCashText(PlayerData::Cash());
}

// Replaces the balance with the value, where AddCash adds to it.
void GameManager::UpdateCash(int value) {
    PlayerData::SetCash(value);
    bus->CallUpdateCashText(PlayerData::Cash());
}

void GameManager::WorldMapButton() { bus->CallWorldMapOpen(); }

void GameManager::StartGame() {
    engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Start, std::to_string(PlayerData::CurrentLevel()));
}

void GameManager::HandleLevelDone(bool isWin) {
    // Read before a win advances the stored number, so the event below names the level just
    // finished.
    int level = PlayerData::CurrentLevel();
    int count = levelMan ? levelMan->GetLevelLength() : 0;
    // With 5 levels, stored level 7 is reported as "2". A count of 0 would divide by zero, so the
    // plain number is used then.
    std::string progression = std::to_string(count > 0 ? level % count : level);
    if (isWin) {
        PlayerData::SetCurrentLevel(level + 1);
        Vibration::VibratePop();
    }
    engine::Analytics::NewProgressionEvent(isWin ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail,
                                           progression);
}

}  // namespace game
