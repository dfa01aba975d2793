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

#include <cmath>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchScene.h"
#include "bench/support/WildDinos.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/EscapeState.h"
#include "game/dinosaurs/Respawner.h"

namespace {

using namespace engine;

constexpr float FrameTime = 1.0f / 60.0f;

struct Wild {
    Wild() {
        benchsupport::ParkGround();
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
        keeper->SetLayer(benchsupport::BenchGlobals::PlayerLayer);
        keeper->AddComponent<SphereCollider>()->radius = 0.5f;
        Walk();
        // Settle: every dinosaur wandering, the first flights under way.
        for (int i = 0; i < 600; ++i) Frame();
    }
    void Dino(glm::vec3 at, GameObject* pattern) {
        benchsupport::BenchDino d = benchsupport::StartDino(at, &species, pattern);
        d.object->AddComponent<game::Respawner>();
        benchsupport::FinishDino(d, &controller);
        dinos.push_back(d.brain);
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
    AnimatorController controller = benchsupport::DinoController();
    game::DinosaurData species = benchsupport::Species(game::DinosaurType::Velociraptor, 5.5f);
    std::vector<glm::vec3> habitats;
    std::vector<game::DinosaurBrain*> dinos;
    GameObject* keeper = nullptr;
    double time = 0.0;
    benchsupport::BenchGlobals globals{11};
};

void BM_WildFrame(benchmark::State& state) {
    Wild wild;
    benchsupport::AllocationTally tally;
    long fleeingSeen = 0;
    for (auto _ : state) {
        tally.Call([&] { wild.Frame(); });
        fleeingSeen += wild.Fleeing();
    }
    const long frames = tally.Calls();
    state.counters["allocs_per_frame"] = tally.PerCall();
    state.counters["frames_with_allocs_pct"] = tally.CallsThatAllocatedPct();
    state.counters["fleeing_avg"] = benchsupport::PerCall(fleeingSeen, frames);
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
    benchsupport::AllocationTally tally;
    for (auto _ : state) {
        tally.Call([&] {
            for (auto* b : wild.dinos)
                if (b->isActiveAndEnabled()) b->Update();
        });
    }
    state.counters["allocs_per_frame"] = tally.PerCall();
}
BENCHMARK(BM_BrainsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
