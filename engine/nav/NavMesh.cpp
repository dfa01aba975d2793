/*
 * Answers game code's static navigation calls by passing them to the NavigationSystem of the
 * current world, while area names and costs sit in one process-wide table that does not belong to
 * any world. Queries and the settings getter look the system up on each call and give a fixed
 * answer when no world is current; the bake calls and the settings setter go through World::Get
 * and have no such fallback. Each accepted change to the table raises its version, so a reader can
 * tell that names or costs it copied earlier may be stale.
 */
#include "engine/nav/NavMesh.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct AreaTable {
    // The position in this list is the area number, so reordering the names would renumber the
    // areas. The other eleven entries start empty, which is what marks a number as free.
    std::array<std::string, NavMesh::MaxAreas> names{"Walkable", "Not Walkable", "Jump", "ParkTile", "Enclosure"};
    std::array<float, NavMesh::MaxAreas> costs;
    unsigned version = 1;
    AreaTable() { costs.fill(1.0f); }
};

AreaTable& Areas() {
    static AreaTable table;
    return table;
}

NavigationSystem* CurrentSystem() {
    World* w = World::Current();
    return w ? &w->GetSystem<NavigationSystem>() : nullptr;
}

}  // namespace

int NavMesh::GetAreaFromName(std::string_view name) {
    // Free slots hold empty names, so without this test an empty name would match the first free
    // number.
    if (name.empty()) return -1;
    const auto& names = Areas().names;
    for (int i = 0; i < MaxAreas; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string NavMesh::GetAreaName(int area) {
    if (area < 0 || area >= MaxAreas) return {};
    return Areas().names[static_cast<size_t>(area)];
}

int NavMesh::AddArea(std::string_view name) {
    if (name.empty()) {
        Log::Error("NavMesh: an area needs a name");
        return -1;
    }
    // Looking the name up first makes repeated calls harmless: the first new name gets 5, and
    // adding it again returns 5 without raising the version.
    if (const int known = GetAreaFromName(name); known >= 0) return known;
    auto& t = Areas();
    for (int i = 0; i < MaxAreas; ++i)
        if (t.names[static_cast<size_t>(i)].empty()) {
            t.names[static_cast<size_t>(i)] = std::string(name);
            ++t.version;
            return i;
        }
    Log::Error("NavMesh: no free area number for \"" + std::string(name) + "\"");
    return -1;
}

void NavMesh::SetAreaCost(int area, float cost) {
    // Written as a negated comparison so that a NaN cost is refused too.
    if (area < 0 || area >= MaxAreas || !(cost >= 1.0f)) {
        // Costs below one would make the path search's estimate overshoot.
        Log::Error("NavMesh: area cost must be at least 1 for an area 0.." + std::to_string(MaxAreas - 1));
        return;
    }
    Areas().costs[static_cast<size_t>(area)] = cost;
    ++Areas().version;
}

float NavMesh::GetAreaCost(int area) {
    if (area < 0 || area >= MaxAreas) return 1.0f;
    return Areas().costs[static_cast<size_t>(area)];
}

unsigned NavMesh::AreaTableVersion() { return Areas().version; }

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    NavigationSystem* sys = CurrentSystem();
    if (!sys) {
        hit = NavMeshHit();
        return false;
    }
    return sys->SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask) {
    NavigationSystem* sys = CurrentSystem();
    // Without a world the ray counts as blocked at its source, so the caller does not mistake a
    // missing mesh for a clear line.
    if (!sys) {
        hit = NavMeshHit();
        hit.position = source;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    return sys->Raycast(source, target, hit, areaMask);
}

NavMeshPathStatus NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                         std::vector<glm::vec3>& corners) {
    NavigationSystem* sys = CurrentSystem();
    if (!sys) {
        corners.clear();
        return NavMeshPathStatus::PathInvalid;
    }
    return sys->CalculatePath(source, target, areaMask, corners);
}

void NavMesh::Build() { World::Get().GetSystem<NavigationSystem>().Build(); }
void NavMesh::Rebuild() { World::Get().GetSystem<NavigationSystem>().Rebuild(); }

void NavMesh::SetBuildSettings(const NavMeshBuildSettings& settings) {
    World::Get().GetSystem<NavigationSystem>().SetBuildSettings(settings);
}

NavMeshBuildSettings NavMesh::GetBuildSettings() {
    World* w = World::Current();
    return w ? w->GetSystem<NavigationSystem>().buildSettings() : NavMeshBuildSettings{};
}

}  // namespace engine
