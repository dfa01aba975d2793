/*
 * Passes the agent's calls on to the NavigationSystem together with the component itself, and
 * keeps no path or motion state of its own here. Enabling adds the agent to its world's system;
 * from then on the link decides each answer. While the link holds no system, commands fail or do
 * nothing and getters fall back to neutral values such as the transform's position.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavigationSystem.h"

namespace engine {

NavMeshAgent::~NavMeshAgent() {
    // Covers an agent destroyed while still linked, so it leaves the system before its memory
    // goes.
    if (link_.system) link_.system->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() { world().GetSystem<NavigationSystem>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (link_.system) link_.system->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    return link_.system && link_.system->AgentSetDestination(*this, target);
}

glm::vec3 NavMeshAgent::destination() const {
    return link_.system ? link_.system->AgentDestination(*this) : transform().position();
}

bool NavMeshAgent::Warp(const glm::vec3& position) { return link_.system && link_.system->AgentWarp(*this, position); }

void NavMeshAgent::ResetPath() {
    if (link_.system) link_.system->AgentResetPath(*this);
}

bool NavMeshAgent::isOnNavMesh() const { return link_.system && link_.system->AgentOnMesh(*this); }
bool NavMeshAgent::pathPending() const { return link_.system && link_.system->AgentPathPending(*this); }
bool NavMeshAgent::hasPath() const { return link_.system && link_.system->AgentHasPath(*this); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return link_.system ? link_.system->AgentPathStatus(*this) : NavMeshPathStatus::PathInvalid;
}

float NavMeshAgent::remainingDistance() const {
    // Infinity rather than 0, because 0 would read as having arrived.
    return link_.system ? link_.system->AgentRemainingDistance(*this) : std::numeric_limits<float>::infinity();
}

glm::vec3 NavMeshAgent::velocity() const { return link_.system ? link_.system->AgentVelocity(*this) : glm::vec3(0.0f); }

glm::vec3 NavMeshAgent::nextPosition() const {
    return link_.system ? link_.system->AgentPosition(*this) : transform().position();
}

}  // namespace engine
