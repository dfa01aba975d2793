#include "game/world/WorldMapOpener.h"

#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"

namespace game {

void WorldMapOpener::Open() {
    PlayerData::SetCurrentLevel(-1);
    if (auto* bus = BusSystem::Bus()) bus->CallWorldMapOpen();
}

}  // namespace game
