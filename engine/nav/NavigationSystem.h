#pragma once
// NavigationSystem: the world's navigation mesh, its agents and obstacles.
// Created on demand (World::GetSystem); the static NavMesh API reaches it
// through the current world. Each frame, after the components' Update, it
// carves moved obstacles, steps the crowd and writes the agents' positions
// and headings to their transforms.
//
// The mesh is tiled: a bake rebuilds only the tiles whose surfaces changed
// (Build forces every tile). Obstacles are carved through a tile cache, so
// switching one on or off rebuilds just the tiles under it. Once surfaces
// come or go, the frame step voxelises the changed tiles ahead of the next
// bake, a few milliseconds a frame, keeping them for it in the NavTileStore.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/scene/World.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

class NavigationSystem : public WorldSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    void FrameUpdate(float dt) override;

    void Build();    // every tile from scratch
    void Rebuild();  // only tiles whose surfaces changed
    void SetBuildSettings(const NavMeshBuildSettings& settings);
    const NavMeshBuildSettings& buildSettings() const;

    bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask) const;
    NavMeshPathStatus CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                    std::vector<glm::vec3>& corners) const;

    int tileCount() const;         // tiles of the built mesh
    int lastRebuiltTiles() const;  // tile columns baked by the last Build/Rebuild
    // Of those, the ones it voxelised itself rather than finding them baked
    // before (an unchanged tile from an earlier bake, or one baked ahead).
    int lastVoxelisedTiles() const;
    // Tile columns still to be baked ahead of the next bake (1 while the
    // surfaces' change is not looked at yet).
    int tilesBakingAhead() const;
    int agentCount() const;        // enabled agents, on or off the mesh

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    friend class NavMeshSurface;

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    bool AgentSetDestination(NavMeshAgent& agent, const glm::vec3& target);
    bool AgentWarp(NavMeshAgent& agent, const glm::vec3& position);
    void AgentResetPath(NavMeshAgent& agent);
    glm::vec3 AgentDestination(const NavMeshAgent& agent) const;
    bool AgentOnMesh(const NavMeshAgent& agent) const;
    bool AgentPathPending(const NavMeshAgent& agent) const;
    bool AgentHasPath(const NavMeshAgent& agent) const;
    NavMeshPathStatus AgentPathStatus(const NavMeshAgent& agent) const;
    float AgentRemainingDistance(const NavMeshAgent& agent) const;
    glm::vec3 AgentVelocity(const NavMeshAgent& agent) const;
    glm::vec3 AgentPosition(const NavMeshAgent& agent) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
