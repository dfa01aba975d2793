/*
 * Keeps a pointer to the newest bus and turns each call into a run of the matching event. Loading
 * a level and opening the world map also change state first, so their handlers already see the new
 * values.
 */
#include "game/core/BusSystem.h"

#include "game/core/PlayerData.h"
#include "game/core/SavingLoadingManager.h"

namespace game {
namespace {
BusSystem* current = nullptr;
}

BusSystem::BusSystem() {
    current = nullptr;
    current = this;
}

BusSystem::~BusSystem() {
    // If bus B has replaced bus A, destroying A leaves B current. Destroying B leaves null, even
    // while A still lives.
    if (current == this) current = nullptr;
}

BusSystem* BusSystem::Bus() { return current; }

void BusSystem::CallNewLevelStart() { OnNewLevelStart.Invoke(); }
void BusSystem::CallLevelDone(bool won) { OnLevelDone.Invoke(won); }

void BusSystem::CallNewLevelLoad(int level, bool chosenOnWorldMap) {
    fromWorldMap = chosenOnWorldMap;
    OnNewLevelLoad.Invoke(level);
}

// Without a save manager only the save is skipped; the level is still set and the handlers still
// run.
void BusSystem::CallWorldMapOpen() {
    // The level's objects are still alive here, so the file gets their latest state.
    if (auto* saves = SavingLoadingManager::Instance()) saves->SaveLogged();
    PlayerData::SetCurrentLevel(-1);
    OnWorldMapOpen.Invoke();
}

void BusSystem::CallPassiveIncomePopUp() { OnPassiveIncomePopUp.Invoke(); }
void BusSystem::ChangeZoomOffset(PlayerCameraState state) { OnChangeZoomOffset.Invoke(state); }
void BusSystem::CallUpdateCashText(int cash) { OnUpdateCashText.Invoke(cash); }
void BusSystem::CallAddCash(int amount) { OnAddCash.Invoke(amount); }
void BusSystem::CallUpdateCash(int total) { OnUpdateCash.Invoke(total); }
void BusSystem::CallSoundPlay(const std::string& clipName) { OnSoundPlay.Invoke(clipName); }

}  // namespace game
