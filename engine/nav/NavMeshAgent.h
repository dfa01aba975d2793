#pragma once
// NavMeshAgent: walks its object along the navigation mesh toward a
// destination, steering around other agents. The agent moves the object's
// transform and turns it toward where it walks; moving the transform by hand
// (while the agent is enabled) puts the agent at the new place.
//
// An agent is on the mesh when it was enabled (or warped, or the mesh was
// rebaked) close enough to the mesh; otherwise it stays where it is and says
// so through isOnNavMesh. Setting a destination near the mesh plans a path;
// an unreachable destination gives a partial path to the nearest reachable
// point, one far off the mesh gives no path.
#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "engine/nav/NavLink.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

class NavMeshAgent : public Component {
public:
    // Settings, read by the system every frame.
    float speed = 3.5f;          // top speed, m/s
    float angularSpeed = 120.0f; // turning, degrees/s
    float acceleration = 8.0f;   // m/s²
    float stoppingDistance = 0.0f;
    bool autoBraking = true;     // slow down so as to stop at the stopping distance
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;     // the object sits this high above the mesh
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    int areaMask = NavMesh::AllAreas;
    bool isStopped = false;      // keeps the path but stands still

    // Plans a path to target. False when the agent is off the mesh or inactive,
    // target is not a finite point, or no mesh point lies near it.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const;
    // Moves the agent (and its object) to the mesh point nearest position,
    // dropping its path. False, leaving everything as it was, when no mesh is near.
    bool Warp(const glm::vec3& position);
    void ResetPath();

    bool isOnNavMesh() const;
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Along the path to its end; 0 without a path, infinite while the path is
    // being planned or the agent is off the mesh.
    float remainingDistance() const;
    glm::vec3 velocity() const;
    glm::vec3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshAgent() override;
    std::string TypeName() const override { return "NavMeshAgent"; }

private:
    friend class NavigationSystem;
    NavLink link_;
};

}  // namespace engine
