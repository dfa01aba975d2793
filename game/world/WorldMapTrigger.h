#pragma once
// WorldMapTrigger: the ring inside a park level that opens the world map once
// the keeper has stood still on it for timeToOpen seconds (see
// StandStillStation; the map opens at once, without the panels' delay). The
// opener is found among the ring's parents when it is created.
#include <string>

#include "engine/scene/Object.h"
#include "game/player/StandStillStation.h"
#include "game/world/WorldMapOpener.h"

namespace game {

class WorldMapTrigger : public StandStillStation {
public:
    engine::Ref<WorldMapOpener> opener;  // found among the parents

    float TimeToOpen() const { return timeToOpenUI; }

    void OpenUI() override;

    WorldMapTrigger() = default;
    WorldMapTrigger(const WorldMapTrigger& other) : StandStillStation(other) {}

    void Awake() override;
    std::string TypeName() const override { return "WorldMapTrigger"; }
};

}  // namespace game
