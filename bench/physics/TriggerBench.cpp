// Cost of one physics step with many trigger volumes and a few movers, the
// shape of a park level: purchase spots, coins and rings as triggers, the
// keeper and dinosaurs as movers.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// Sits on trigger boxes and movers alike and adds each callback it receives to one shared tally,
// so the result counts callbacks rather than overlapping pairs.
struct Counter : Component {
    // Borrowed from Park, which points it at its own events field before the first step; the
    // handlers dereference it without a check.
    int64_t* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
    void OnTriggerStay(Collider&) override { ++*count; }
    void OnTriggerExit(Collider&) override { ++*count; }
};

// Triggers on a 100 x 100 grid (spacing 3), movers walking circles over it.
struct Park {
    explicit Park(int triggers, int movers, bool characters) {
        // Centred at y = -0.5 and 1 high, so its top lies at y = 0; it spans -50 to 350 on both
        // axes, well past the grid.
        Box(glm::vec3(150, -0.5f, 150), glm::vec3(400, 1, 400));  // the ground
        // Rounding up keeps the grid square enough to hold every trigger: 1000 gives 32 columns,
        // with 8 boxes in the last row. Zero triggers give a side of 0, but then the loop that
        // divides by it never runs.
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(triggers))));
        for (int i = 0; i < triggers; ++i) {
            auto* b = Box(glm::vec3((i % side) * 3.0f, 0.5f, (i / side) * 3.0f), glm::vec3(1.5f, 1, 1.5f));
            b->isTrigger = true;
            b->gameObject().AddComponent<Counter>()->count = &events;
        }
        for (int i = 0; i < movers; ++i) {
            GameObject* o = GameObject::Create("Mover");
            // Fifty movers start from x = 10 to 108 in rows z = 10 to 40. With 200 triggers the
            // grid ends near x = 43, so many of them walk outside it.
            o->transform().SetPosition(glm::vec3(10.0f + i * 2.0f, 1.0f, 10.0f + (i % 7) * 5.0f));
            o->AddComponent<Counter>()->count = &events;
            if (characters) {
                controllers.push_back(o->AddComponent<CharacterController>());
            } else {
                o->AddComponent<Rigidbody>();
                o->AddComponent<SphereCollider>();
            }
            moverObjects.push_back(o);
        }
        physics = &world.GetSystem<PhysicsWorld>();
        // This first step runs outside the timed loop, though its events still enter the tally.
        physics->FixedStep(world.time().fixedDeltaTime);
    }
    BoxCollider* Box(glm::vec3 p, glm::vec3 size) {
        GameObject* o = GameObject::Create("Box");
        o->transform().SetPosition(p);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    void MoveMovers() {
        ++tick;
        for (size_t i = 0; i < moverObjects.size(); ++i) {
            // The heading turns 0.02 rad a step while the mover advances 0.06, which traces a
            // circle of radius 3 in about 314 steps. Adding i puts the movers out of phase.
            float a = tick * 0.02f + static_cast<float>(i);
            glm::vec3 v(std::cos(a) * 3.0f, 0.0f, std::sin(a) * 3.0f);
            // An empty controller list marks the Rigidbody variant; otherwise controllers and
            // moverObjects run in parallel, so one index serves both.
            if (controllers.empty())
                moverObjects[i]->transform().Translate(v * 0.02f);
            else
                controllers[i]->Move(v * 0.02f + glm::vec3(0, -0.02f, 0));
        }
    }

    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<GameObject*> moverObjects;
    std::vector<CharacterController*> controllers;
    int64_t events = 0;
    int tick = 0;
};

// Trigger detection and events for one step (movers moved by their transforms).
void BM_TriggerStep(benchmark::State& state) {
    Park park(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    for (auto _ : state) {
        park.MoveMovers();
        park.physics->FixedStep(0.02f);
    }
    // The pair count is a snapshot after the last step, while events are averaged over the whole
    // run.
    state.counters["pairs"] = static_cast<double>(park.physics->TriggerPairCount());
    state.counters["events/step"] = static_cast<double>(park.events) / static_cast<double>(state.iterations());
}
// The run without movers gives the cost of the triggers alone.
BENCHMARK(BM_TriggerStep)->Args({1000, 50})->Args({1000, 0})->Args({200, 50})->Unit(benchmark::kMicrosecond);

// The same with character controllers sweeping over the ground.
void BM_CharacterStep(benchmark::State& state) {
    Park park(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    for (auto _ : state) {
        park.MoveMovers();
        park.physics->FixedStep(0.02f);
    }
    state.counters["events/step"] = static_cast<double>(park.events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CharacterStep)->Args({1000, 50})->Unit(benchmark::kMicrosecond);

// One sphere overlap and one short downward ray per iteration, against a park that stays still
// because the loop never steps it.
void BM_Queries(benchmark::State& state) {
    Park park(1000, 50, false);
    std::array<Collider*, 5> buffer{};
    int i = 0;
    for (auto _ : state) {
        // Walks x from 0 to 89, then moves z on by one, and repeats after 8100 queries.
        glm::vec3 at((i % 90) * 1.0f, 1.0f, ((i / 90) % 90) * 1.0f);
        ++i;
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(at, 5.0f, buffer, Physics::AllLayers,
                                                                QueryTriggerInteraction::Ignore));
        // From y = 1 a length of 1.1 reaches just below the ground's top at y = 0.
        benchmark::DoNotOptimize(Physics::Raycast(at, glm::vec3(0, -1, 0), 1.1f));
    }
}
BENCHMARK(BM_Queries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
