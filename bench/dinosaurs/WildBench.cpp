// Wild dinosaurs at work: 100 of them with their brains, in ten habitats on
// a park-sized navigation mesh (140 x 140), each walking its loop of five
// points, while the keeper walks a circle through the habitats so that some
// are always running from it. One frame is a world step at 60 frames a
// second (brains, agents, animators, routines, tweens). Reports the cost per
// frame, its share of a 16.7 ms frame, the allocations per frame (counted by
// replacing the global allocator; the target is none in a steady frame) and
// how many were fleeing on average. Allocations come only with a change of
// state (a flight begins or ends, a pause ends): the new state and the timed
// steps it starts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Random.h"
#include "engine/content/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/dinosaurs/EscapeState.h"
#include "game/dinosaurs/Respawner.h"

namespace {
std::atomic<long> allocations{0};
}

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

constexpr float FrameTime = 1.0f / 60.0f;

struct Wild {
    Wild() {
        Preferences::UseMemory();
        Layers::Reset();
        Layers::Set(7, "Player");
        Physics::autoSyncTransforms = true;
        Random::InitState(11);

        species.type = game::DinosaurType::Velociraptor;
        species.health = 10.0f;
        species.speed = 2.0f;
        species.runSpeed = 5.5f;
        species.acceleration = 4.0f;
        species.alertDistance = 6.0f;
        species.stopDstToPlayer = 11.0f;
        species.idleWaitTimeMin = 0.5f;
        species.idleWaitTimeMax = 2.0f;

        controller.parameters = {Param("isMoving", AnimatorParameterType::Bool), Param("velocity", AnimatorParameterType::Float),
                                 Param("isSleeping", AnimatorParameterType::Bool)};
        AnimatorLayer layer;
        AnimatorState idle;
        idle.name = "Idle";
        idle.loop = true;
        layer.states = {idle};
        controller.layers = {layer};

        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<NavMeshSurface>()->size = {140, 1, 140};
        NavMesh::Build();

        // Ten habitats on a ring of radius 40, ten dinosaurs each.
        for (int h = 0; h < 10; ++h) {
            float a = glm::two_pi<float>() * static_cast<float>(h) / 10.0f;
            glm::vec3 centre(40.0f * std::cos(a), 0.0f, 40.0f * std::sin(a));
            habitats.push_back(centre);
            GameObject* pattern = GameObject::Create("Pattern");
            for (int p = 0; p < 5; ++p) {
                float b = glm::two_pi<float>() * static_cast<float>(p) / 5.0f;
                GameObject* point = GameObject::Create("Point", pattern);
                point->transform().SetPosition(centre + glm::vec3(7.0f * std::cos(b), 0, 7.0f * std::sin(b)));
            }
            for (int d = 0; d < 10; ++d) {
                float b = glm::two_pi<float>() * static_cast<float>(d) / 10.0f;
                Dino(centre + glm::vec3(4.0f * std::cos(b), 0, 4.0f * std::sin(b)), pattern);
            }
        }

        keeper = GameObject::Create("Keeper");
        keeper->SetTag("Player");
        keeper->SetLayer(7);
        keeper->AddComponent<SphereCollider>()->radius = 0.5f;
        Walk();
        // Settle: every dinosaur wandering, the first flights under way.
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~Wild() {
        Physics::autoSyncTransforms = false;
        Layers::Reset();
    }
    static AnimatorParameter Param(const char* name, AnimatorParameterType type) {
        AnimatorParameter p;
        p.name = name;
        p.type = type;
        return p;
    }
    void Dino(glm::vec3 at, GameObject* pattern) {
        GameObject* o = GameObject::Create("Dino");
        o->SetActive(false);
        o->transform().SetPosition(at);
        auto* d = o->AddComponent<game::Dinosaur>();
        d->baseData = &species;
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->radius = 0.4f;
        agent->stoppingDistance = 0.3f;
        o->AddComponent<NavMeshObstacle>()->SetEnabled(false);
        auto* brain = o->AddComponent<game::DinosaurBrain>();
        brain->patternPointsParent = &pattern->transform();
        brain->onScreen = true;  // no camera here: every brain runs
        o->AddComponent<game::Respawner>();
        GameObject* model = GameObject::Create("Model", o);
        model->AddComponent<Animator>()->SetController(&controller);
        o->SetActive(true);
        dinos.push_back(brain);
    }
    // The keeper walks the ring of habitats at 6 m/s.
    void Walk() {
        float a = static_cast<float>(time) * 6.0f / 40.0f;
        keeper->transform().SetPosition({40.0f * std::cos(a), 0.0f, 40.0f * std::sin(a)});
    }
    void Frame() {
        time += FrameTime;
        Walk();
        world.Step(FrameTime);
    }
    int Fleeing() const {
        int n = 0;
        for (auto* b : dinos) n += b->stateMachine.Is<game::EscapeState>() ? 1 : 0;
        return n;
    }

    World world;
    AnimatorController controller;
    game::DinosaurData species;
    std::vector<glm::vec3> habitats;
    std::vector<game::DinosaurBrain*> dinos;
    GameObject* keeper = nullptr;
    double time = 0.0;
};

void BM_WildFrame(benchmark::State& state) {
    Wild wild;
    long before = allocations.load(), frames = 0, framesWithAllocations = 0, fleeingSeen = 0;
    for (auto _ : state) {
        long start = allocations.load();
        wild.Frame();
        ++frames;
        if (allocations.load() != start) ++framesWithAllocations;
        fleeingSeen += wild.Fleeing();
    }
    const long allocs = allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["frames_with_allocs_pct"] =
        frames ? 100.0 * static_cast<double>(framesWithAllocations) / static_cast<double>(frames) : 0.0;
    state.counters["fleeing_avg"] = frames ? static_cast<double>(fleeingSeen) / static_cast<double>(frames) : 0.0;
    // Seconds per frame, printed in the benchmark's unit; divide by 16.7 ms for the share of a frame.
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_WildFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The brains alone: the same level and keeper, the world stepped, and then
// only the brains' own per-frame work measured (state, animation
// parameters, the alarm query), without the agents' crowd step.
void BM_BrainsOnly(benchmark::State& state) {
    Wild wild;
    long before = allocations.load(), calls = 0;
    for (auto _ : state) {
        for (auto* b : wild.dinos)
            if (b->isActiveAndEnabled()) b->Update();
        ++calls;
    }
    state.counters["allocs_per_frame"] =
        calls ? static_cast<double>(allocations.load() - before) / static_cast<double>(calls) : 0.0;
}
BENCHMARK(BM_BrainsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
