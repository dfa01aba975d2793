#pragma once
// A small world with helpers to lay out navigation surfaces and agents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/World.h"

namespace navtest {

using namespace engine;

constexpr float kDt = 0.02f;

class NavTestWorld : public ::testing::Test {
protected:
    World world;

    NavigationSystem& nav() { return world.GetSystem<NavigationSystem>(); }

    // A flat ground slab whose top lies at height top, spanning [x0, x1] × [z0, z1].
    NavMeshSurface* Ground(float x0, float x1, float z0, float z1, std::string area = "Walkable", float top = 0.0f,
                           float thickness = 0.2f) {
        GameObject* o = GameObject::Create("Ground " + area);
        o->transform().SetPosition({(x0 + x1) * 0.5f, top - thickness * 0.5f, (z0 + z1) * 0.5f});
        auto* s = o->AddComponent<NavMeshSurface>();
        s->area = std::move(area);
        s->size = {x1 - x0, thickness, z1 - z0};
        return s;
    }

    NavMeshObstacle* Wall(const glm::vec3& center, const glm::vec3& size) {
        GameObject* o = GameObject::Create("Wall");
        o->transform().SetPosition(center);
        auto* w = o->AddComponent<NavMeshObstacle>();
        w->size = size;
        return w;
    }

    NavMeshAgent* Agent(const glm::vec3& at, const std::function<void(NavMeshAgent&)>& setup = {}) {
        GameObject* o = GameObject::Create("Agent");
        o->transform().SetPosition(at);
        o->SetActive(false);
        auto* a = o->AddComponent<NavMeshAgent>();
        if (setup) setup(*a);
        o->SetActive(true);
        return a;
    }

    // Steps frames until done() or the time runs out; returns the agent's path.
    std::vector<glm::vec3> Walk(NavMeshAgent& agent, float seconds, const std::function<bool()>& done = {}) {
        std::vector<glm::vec3> trail;
        for (float t = 0; t < seconds; t += kDt) {
            world.Step(kDt);
            trail.push_back(agent.transform().position());
            if (done && done()) break;
        }
        return trail;
    }

    // The arrival test the game uses for its walkers.
    static bool PathCompleted(const NavMeshAgent& a) {
        if (!a.isOnNavMesh()) return true;
        if (a.pathPending()) return false;
        if (a.remainingDistance() > a.stoppingDistance) return false;
        const glm::vec3 v = a.velocity();
        return !a.hasPath() || glm::dot(v, v) == 0.0f;
    }

    static float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

}  // namespace navtest
