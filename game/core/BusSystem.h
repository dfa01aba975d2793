#pragma once
// BusSystem: the global event bus of the top-level flow (level start, level
// load, world map, cash, camera zoom). Exactly one exists while the game runs;
// the game manager creates it and everyone reaches it through Bus().
//
// Each Call... method runs the event's handlers in the order they were added;
// an event without handlers does nothing. The zoom event is lock-free (its
// handler list is swapped in by compare-and-swap); the others are plain events.
#include <string>

#include "engine/event/AtomicEvent.h"
#include "engine/event/Event.h"
#include "game/core/PlayerCameraState.h"

namespace game {

class BusSystem {
public:
    // The newest bus becomes Bus(); a destroyed bus stops being it.
    BusSystem();
    ~BusSystem();
    BusSystem(const BusSystem&) = delete;
    BusSystem& operator=(const BusSystem&) = delete;

    static BusSystem* Bus();

    // Set by CallNewLevelLoad before its event runs: whether the level was
    // chosen on the world map rather than loaded at start-up.
    bool fromWorldMap = false;

    engine::Event<> OnNewLevelStart;
    engine::Event<bool> OnLevelDone;
    engine::Event<int> OnNewLevelLoad;
    engine::Event<> OnWorldMapOpen;
    engine::Event<> OnPassiveIncomePopUp;
    engine::AtomicEvent<PlayerCameraState> OnChangeZoomOffset;
    engine::Event<int> OnUpdateCashText;
    engine::Event<int> OnAddCash;
    engine::Event<int> OnUpdateCash;
    engine::Event<std::string> OnSoundPlay;

    void CallNewLevelStart();
    void CallLevelDone(bool won);
    void CallNewLevelLoad(int level, bool fromWorldMap);
    // Writes the save file first, then stores the current level as -1 (the
    // world map), then runs the handlers (which destroy the level).
    void CallWorldMapOpen();
    void CallPassiveIncomePopUp();
    void ChangeZoomOffset(PlayerCameraState state);
    void CallUpdateCashText(int cash);
    void CallAddCash(int amount);
    void CallUpdateCash(int total);
    void CallSoundPlay(const std::string& clipName);
};

}  // namespace game
