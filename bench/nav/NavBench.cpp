// Navigation costs on a 100 × 100 park: a frame of 200 walking agents, a full
// bake, and the rebake after one surface is switched on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

NavMeshSurface* Slab(float x0, float x1, float z0, float z1, const char* area) {
    GameObject* o = GameObject::Create(area);
    o->transform().SetPosition({(x0 + x1) * 0.5f, -0.1f, (z0 + z1) * 0.5f});
    auto* s = o->AddComponent<NavMeshSurface>();
    s->area = area;
    s->size = {x1 - x0, 0.2f, z1 - z0};
    return s;
}

// The park: 10 × 10 tiles of 10 m, paths of ground between them, four
// enclosures with fences of obstacles, and one tile still to be bought.
struct Park {
    World world;
    GameObject* locked = nullptr;
    std::vector<NavMeshAgent*> agents;

    Park() {
        Log::SetEcho(false);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                const float x = static_cast<float>(i) * 10.0f, z = static_cast<float>(j) * 10.0f;
                NavMeshSurface* s = Slab(x, x + 10, z, z + 10, (i + j) % 3 == 0 ? "ParkTile" : "Walkable");
                if (i == 9 && j == 9) locked = &s->gameObject();
            }
        for (int e = 0; e < 4; ++e) {
            const float x = 15.0f + static_cast<float>(e % 2) * 50.0f, z = 15.0f + static_cast<float>(e / 2) * 50.0f;
            Slab(x, x + 20, z, z + 20, "Enclosure");
            for (int k = 0; k < 4; ++k) {  // fences with a gate gap
                GameObject* f = GameObject::Create("Fence");
                auto* ob = f->AddComponent<NavMeshObstacle>();
                const bool alongX = k < 2;
                f->transform().SetPosition({alongX ? x + 8 : (k == 2 ? x : x + 20), 0.5f, alongX ? (k == 0 ? z : z + 20) : z + 10});
                ob->size = alongX ? glm::vec3(16, 1, 0.3f) : glm::vec3(0.3f, 1, 20);
            }
        }
        locked->SetActive(false);
        NavMesh::Build();
        world.Step(0.02f);
    }

    void AddAgents(int n) {
        Random::InitState(7);
        const int mask = NavMesh::AllAreas & ~(1 << NavMesh::GetAreaFromName("Enclosure"));
        while (static_cast<int>(agents.size()) < n) {
            // Visitors start on paths they may walk, not inside a fence or an enclosure.
            NavMeshHit hit;
            if (!NavMesh::SamplePosition({Random::Range(1.0f, 89.0f), 0, Random::Range(1.0f, 89.0f)}, hit, 2.0f, mask))
                continue;
            GameObject* o = GameObject::Create("Visitor");
            o->transform().SetPosition(hit.position);
            auto* a = o->AddComponent<NavMeshAgent>();
            a->radius = 0.4f;
            a->areaMask = mask;
            agents.push_back(a);
        }
    }
};

void BM_Frame200AgentsWalking(benchmark::State& state) {
    Park park;
    park.AddAgents(200);
    Random::InitState(11);
    // An agent that has arrived keeps its finished path, so "has no path" is
    // not the test: one that stands at the end of its path gets a new place
    // to go, as a visitor who has watched an enclosure walks on to the next.
    auto arrived = [](const NavMeshAgent* a) {
        if (a->pathPending()) return false;
        return !a->hasPath() || a->remainingDistance() <= std::max(a->stoppingDistance, 0.5f);
    };
    auto retarget = [&] {
        for (auto* a : park.agents)
            if (arrived(a)) a->SetDestination({Random::Range(1.0f, 89.0f), 0, Random::Range(1.0f, 89.0f)});
    };
    retarget();
    for (int i = 0; i < 50; ++i) park.world.Step(1.0f / 60.0f);  // paths planned, everyone moving
    double moving = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        retarget();
        park.world.Step(1.0f / 60.0f);
        for (auto* a : park.agents) moving += glm::length(a->velocity()) > 0.1f;
        ++frames;
    }
    // Agents moving at the end of a frame, on average over the measured frames.
    state.counters["moving"] = frames > 0 ? moving / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_Frame200AgentsWalking)->Unit(benchmark::kMillisecond);

void BM_FullBake(benchmark::State& state) {
    Park park;
    auto& nav = park.world.GetSystem<NavigationSystem>();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        nav.Build();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["tiles"] = nav.lastRebuiltTiles();
    state.counters["msPerTile"] = seconds * 1000.0 / static_cast<double>(state.iterations()) / nav.lastRebuiltTiles();
}
BENCHMARK(BM_FullBake)->Unit(benchmark::kMillisecond);

void BM_RebakeAfterSwitchingOneSurfaceOn(benchmark::State& state) {
    Park park;
    park.AddAgents(200);
    auto& nav = park.world.GetSystem<NavigationSystem>();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        park.locked->SetActive(on);
        nav.Rebuild();
    }
    state.counters["tiles"] = nav.lastRebuiltTiles();
}
BENCHMARK(BM_RebakeAfterSwitchingOneSurfaceOn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
