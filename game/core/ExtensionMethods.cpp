/*
 * Stateless helpers: arithmetic on values and points, an arrival test for navigation agents, and
 * the removal of an object's children.
 */
#include "game/core/ExtensionMethods.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/World.h"

namespace game {

float ExtensionMethods::Map(float value, float fromSource, float toSource, float fromTarget, float toTarget) {
    // Mapping 5 from 0..10 to 100..200 gives 0.5 * 100 + 100 = 150. The two source ends must
    // differ, because their difference is the divisor.
    return (value - fromSource) / (toSource - fromSource) * (toTarget - fromTarget) + fromTarget;
}

glm::vec3 ExtensionMethods::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    float clamped = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 mid = start + (end - start) * clamped;
    // The arc is 0 at t = 0 and t = 1 and reaches 4 * height * 0.25 = height at t = 0.5.
    float arc = 4.0f * height * (t - t * t);
    return {mid.x, arc + mid.y, mid.z};
}

bool ExtensionMethods::IsPathCompleted(const engine::NavMeshAgent& agent) {
    if (!agent.isOnNavMesh()) return true;
    // Tested before the distance, so an agent still waiting for its path is not reported as
    // arrived.
    if (agent.pathPending()) return false;
    if (agent.remainingDistance() > agent.stoppingDistance) return false;
    if (!agent.hasPath()) return true;
    glm::vec3 v = agent.velocity();
    return glm::dot(v, v) == 0.0f;
}

void ExtensionMethods::RemoveAllChildren(engine::GameObject& parent) {
    // The pointers are copied first, so destroying children cannot disturb the list being walked.
    std::vector<engine::GameObject*> children;
    for (const auto& child : parent.children()) children.push_back(child.get());
    for (auto* child : children) engine::Destroy(child);
}

void ExtensionMethods::RemoveAllChildren(engine::Transform& parent) { RemoveAllChildren(parent.gameObject()); }

}  // namespace game
