/*
 * Adds the surface to its world's NavigationSystem on enable and removes it on disable or
 * destruction; a bake asked for here is the system-wide Rebuild.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavigationSystem.h"

namespace engine {

NavMeshSurface::~NavMeshSurface() {
    if (link_.system) link_.system->RemoveSurface(*this);
}

void NavMeshSurface::BuildNavMesh() { world().GetSystem<NavigationSystem>().Rebuild(); }

void NavMeshSurface::OnEnable() { world().GetSystem<NavigationSystem>().AddSurface(*this); }

void NavMeshSurface::OnDisable() {
    if (link_.system) link_.system->RemoveSurface(*this);
}

}  // namespace engine
