#pragma once
// WorldMapOpener: leaves the park level for the world map. The bus's call
// saves the game, stores the world map (-1) as the current level and raises
// the world-map-open event.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class WorldMapOpener : public engine::Component {
public:
    void Open();
    std::string TypeName() const override { return "WorldMapOpener"; }
};

}  // namespace game
