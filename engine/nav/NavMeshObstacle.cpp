/*
 * Adds the obstacle to its world's NavigationSystem on enable and removes it on disable, or on
 * destruction if still linked.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/nav/NavigationSystem.h"

namespace engine {

NavMeshObstacle::~NavMeshObstacle() {
    if (link_.system) link_.system->RemoveObstacle(*this);
}

void NavMeshObstacle::OnEnable() { world().GetSystem<NavigationSystem>().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() {
    if (link_.system) link_.system->RemoveObstacle(*this);
}

}  // namespace engine
