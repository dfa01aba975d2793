#pragma once
// NavMesh: the navigation mesh of the current world, seen from game code.
// Areas are named (a number and a mask bit each); the mesh is baked from the
// world's active NavMeshSurfaces by Build (everything) or Rebuild (only the
// tiles whose surfaces changed). Queries take an area mask: bit i lets area i
// through, AllAreas lets everything through.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The result of a mesh query. Without a hit, position and distance are infinite.
struct NavMeshHit {
    glm::vec3 position{std::numeric_limits<float>::infinity()};
    glm::vec3 normal{0.0f};
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;  // the mask bit of the area at position
    bool hit = false;
};

// How the mesh is baked. The agent values shape the mesh for the typical
// agent: walls are kept agentRadius away, steps up to agentClimb are walkable.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;  // degrees
    float cellSize = 0.25f;    // horizontal voxel size
    float cellHeight = 0.2f;   // vertical voxel size
    int tileSize = 32;         // cells per tile side
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // Area numbers 0..MaxAreas-1. 0 "Walkable", 1 "Not Walkable" (never part of
    // the mesh), 2 "Jump", 3 "ParkTile", 4 "Enclosure"; more with AddArea.
    static constexpr int MaxAreas = 16;
    static constexpr int NotWalkable = 1;

    // The number of a named area, -1 when no area has that name.
    static int GetAreaFromName(std::string_view name);
    static std::string GetAreaName(int area);  // empty for an unused number
    // Names a new area (the next free number) or returns the number of an
    // existing one; -1 with a logged error once all numbers are taken.
    static int AddArea(std::string_view name);
    // Path costs per metre walked in an area (1 by default).
    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);
    static unsigned AreaTableVersion();  // changes whenever costs or names change

    // The nearest point of the mesh within maxDistance of source, in the areas
    // of areaMask. False (and an empty hit) when there is none.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    // Walks a straight line along the mesh surface from source toward target.
    // True when the line is blocked (by the mesh edge or an area outside
    // areaMask) before target; hit is where it stopped. A source off the
    // mesh is blocked at once.
    static bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask);

    // The corners of the shortest path along the mesh from the mesh point
    // nearest source to the one nearest target (each looked for within
    // PathSearchRadius across), source's point first. Partial when target
    // cannot be reached: the path then ends as near it as the mesh allows.
    // Invalid, with no corners, when either end has no mesh near it.
    static constexpr float PathSearchRadius = 4.0f;
    static NavMeshPathStatus CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                           std::vector<glm::vec3>& corners);

    // Bakes the current world's mesh from scratch / only the changed tiles.
    static void Build();
    static void Rebuild();
    static void SetBuildSettings(const NavMeshBuildSettings& settings);  // takes effect at the next bake
    static NavMeshBuildSettings GetBuildSettings();
};

}  // namespace engine
