// The navigation system: build settings, the surfaces, obstacles and agents
// that register with it, and the frame step (carve moved obstacles, step the
// crowd). Baking, carving, the crowd and queries live in their own files
// around NavImpl.h. An agent or obstacle is found by its slot index in
// constant time; removing a surface scans the surfaces.
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nav/NavImpl.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

// ---------------------------------------------------------------- system

NavigationSystem::NavigationSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavigationSystem::~NavigationSystem() {
    for (auto* s : impl_->surfaces) s->link_ = NavLink();
    for (auto& a : impl_->agents) a.agent->link_ = NavLink();
    for (auto& o : impl_->obstacles) o.obstacle->link_ = NavLink();
}

void NavigationSystem::FrameUpdate(float dt) { impl_->Step(dt); }
void NavigationSystem::Build() { impl_->Bake(true); }
void NavigationSystem::Rebuild() { impl_->Bake(false); }
void NavigationSystem::SetBuildSettings(const NavMeshBuildSettings& settings) {
    // Cells and tiles divide the world and size the voxel grids: values that
    // would divide by zero, overflow the tile layers (255 cells a side) or
    // give a tile border wider than the tile are refused.
    const NavMeshBuildSettings& s = settings;
    const bool finite = std::isfinite(s.agentRadius) && std::isfinite(s.agentHeight) && std::isfinite(s.agentClimb) &&
                        std::isfinite(s.agentSlope) && std::isfinite(s.cellSize) && std::isfinite(s.cellHeight);
    if (!finite || !(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || s.tileSize < 1 || s.tileSize > 255 ||
        !(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentClimb >= 0.0f) || !(s.agentSlope >= 0.0f) ||
        !(s.agentSlope <= 90.0f) || s.agentRadius / s.cellSize > 255.0f || s.agentHeight / s.cellHeight > 65535.0f ||
        s.agentClimb / s.cellHeight > 65535.0f) {
        Log::Error("NavMesh: build settings out of range (cells and tiles must be positive, tiles at most 255 cells, "
                   "the agent finite and at most 255 cells wide); the previous settings stay");
        return;
    }
    impl_->settings = settings;
}
const NavMeshBuildSettings& NavigationSystem::buildSettings() const { return impl_->settings; }

int NavigationSystem::tileCount() const {
    if (!impl_->nav) return 0;
    int n = 0;
    const dtNavMesh* nav = impl_->nav;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

int NavigationSystem::lastRebuiltTiles() const { return impl_->lastRebuilt; }
int NavigationSystem::lastVoxelisedTiles() const { return impl_->lastVoxelised; }
int NavigationSystem::tilesBakingAhead() const {
    return static_cast<int>(impl_->ahead.size() - impl_->aheadNext) + (impl_->surfacesChanged ? 1 : 0);
}
int NavigationSystem::agentCount() const { return static_cast<int>(impl_->agents.size()); }



// ---------------------------------------------------------------- registration

void NavigationSystem::AddSurface(NavMeshSurface& s) {
    impl_->surfaces.push_back(&s);
    impl_->surfacesChanged = true;
    s.link_.system = this;
}

void NavigationSystem::RemoveSurface(NavMeshSurface& s) {
    auto& v = impl_->surfaces;
    v.erase(std::remove(v.begin(), v.end(), &s), v.end());
    impl_->surfacesChanged = true;
    s.link_ = NavLink();
}

void NavigationSystem::AddObstacle(NavMeshObstacle& o) {
    ObstacleSlot slot;
    slot.obstacle = &o;
    o.link_.system = this;
    o.link_.index = static_cast<int>(impl_->obstacles.size());
    impl_->obstacles.push_back(std::move(slot));
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& o) {
    auto& v = impl_->obstacles;
    const auto i = static_cast<size_t>(o.link_.index);
    if (i < v.size() && v[i].obstacle == &o) {
        if (impl_->tileCache) impl_->Uncarve(v[i]);
        if (i + 1 != v.size()) {
            v[i] = std::move(v.back());
            v[i].obstacle->link_.index = static_cast<int>(i);
        }
        v.pop_back();
    }
    o.link_ = NavLink();
}

void NavigationSystem::AddAgent(NavMeshAgent& a) {
    AgentSlot slot;
    slot.agent = &a;
    a.link_.system = this;
    a.link_.index = static_cast<int>(impl_->agents.size());
    impl_->agents.push_back(slot);
    impl_->Place(impl_->agents.back(), Impl::AgentFootPosition(impl_->agents.back()), false);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& a) {
    auto& v = impl_->agents;
    const auto i = static_cast<size_t>(a.link_.index);
    if (i < v.size() && v[i].agent == &a) {
        impl_->TakeOffMesh(v[i]);
        if (i + 1 != v.size()) {
            v[i] = v.back();
            v[i].agent->link_.index = static_cast<int>(i);
        }
        v.pop_back();
    }
    a.link_ = NavLink();
}

}  // namespace engine
