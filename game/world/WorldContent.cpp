/*
 * Adds the navmesh component and its one authored field to a registry, unless the name is already
 * there.
 */
#include "game/world/WorldContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/world/NavmeshBaker.h"

namespace game {

void RegisterWorldContent(engine::ComponentRegistry& registry) {
    if (registry.Find("NavmeshBaker")) return;
    registry.Component<NavmeshBaker>("NavmeshBaker").Field("exampleSurface", &NavmeshBaker::exampleSurface);
}

}  // namespace game
