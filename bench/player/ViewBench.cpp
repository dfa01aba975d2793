// The keeper's view: the search of one physics step and the cone mesh of one
// frame, in a level of 100 wild dinosaurs with 5 inside the view radius (3 in
// the cone, 2 beside or behind the keeper) and two rocks cutting the cone.
// Reports the cost per call and the allocations a steady call makes (counted
// by replacing the global allocator); the target is none.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurUI.h"
#include "game/dinosaurs/Respawner.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/player/PlayerFOV.h"

namespace {

using namespace engine;

struct Level {
    Level() {
        species.type = game::DinosaurType::Stegosaurus;
        species.health = 20.0f;
        for (int i = 0; i < 100; ++i) {
            glm::vec3 at;
            if (i < 3) at = Polar(3.0f + static_cast<float>(i), -20.0f + 20.0f * static_cast<float>(i));  // in the cone
            else if (i < 5) at = Polar(4.0f, i == 3 ? 90.0f : 180.0f);                                  // in range, out of the cone
            else at = glm::vec3(-60.0f + 12.0f * static_cast<float>(i % 10), 1.0f, 20.0f + 8.0f * static_cast<float>(i / 10));
            Dino(at);
        }
        Rock({-3.0f, 1.0f, 4.0f}, {1.5f, 2.0f, 1.0f});
        Rock({4.0f, 1.0f, 2.5f}, {1.0f, 2.0f, 2.0f});

        keeper = GameObject::Create("Keeper");
        keeper->SetActive(false);
        keeper->transform().SetPosition({0, 1, 0});
        auto* cone = keeper->CreateChild("ViewCone")->AddComponent<MeshFilter>();
        fov = keeper->AddComponent<game::PlayerFOV>();
        fov->viewRadius = 7.0f;
        fov->viewAngle = 84.0f;
        fov->targetMask = 1 << 3;
        fov->obstacleMask = 1 << 10;
        fov->meshResolution = 0.5f;
        fov->edgeResolveIterations = 4;
        fov->edgeDistanceThreshold = 0.5f;
        fov->viewMeshFilter = cone;
        keeper->SetActive(true);
        for (int i = 0; i < 5; ++i) world.Step(world.time().fixedDeltaTime);  // starts done, lists settled
    }
    static glm::vec3 Polar(float d, float heading) {
        float r = glm::radians(heading);
        return {d * std::sin(r), 1.0f, d * std::cos(r)};
    }
    void Dino(glm::vec3 at) {
        GameObject* o = GameObject::Create("Dino");
        o->SetActive(false);
        o->SetLayer(3);
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = 0.6f;
        o->AddComponent<game::Dinosaur>()->baseData = &species;
        o->SetActive(true);
    }
    void Rock(glm::vec3 at, glm::vec3 size) {
        GameObject* o = GameObject::Create("Rock");
        o->SetLayer(10);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
    }

    World world;
    game::DinosaurData species;
    GameObject* keeper = nullptr;
    game::PlayerFOV* fov = nullptr;
};

void Report(benchmark::State& state, const benchsupport::AllocationTally& tally) {
    state.counters["allocs_per_call"] = tally.PerCall();
}

void BM_ViewSearch(benchmark::State& state) {
    Level level;
    benchsupport::AllocationTally tally;
    for (auto _ : state) {
        tally.Call([&] {
            level.fov->FindVisibleTargets();
            benchmark::DoNotOptimize(level.fov->visibleTargets.data());
        });
    }
    Report(state, tally);
    state.counters["visible"] = static_cast<double>(level.fov->visibleTargets.size());
}
BENCHMARK(BM_ViewSearch)->Unit(benchmark::kMicrosecond);

void BM_ConeMesh(benchmark::State& state) {
    Level level;
    benchsupport::AllocationTally tally;
    for (auto _ : state) {
        tally.Call([&] {
            level.fov->DrawFieldOfView();
            benchmark::DoNotOptimize(level.fov->viewMesh->vertices.data());
        });
    }
    Report(state, tally);
    state.counters["vertices"] = static_cast<double>(level.fov->viewMesh->vertices.size());
}
BENCHMARK(BM_ConeMesh)->Unit(benchmark::kMicrosecond);

// A whole physics step and frame of the level with the keeper turning, so the
// cone meets the rocks from every side: the search runs in its routine, the
// mesh after the frame's updates.
void BM_ViewFrame(benchmark::State& state) {
    Level level;
    benchsupport::AllocationTally tally;
    float heading = 0.0f;
    for (auto _ : state) {
        tally.Call([&] {
            heading += 3.0f;
            level.keeper->transform().SetEulerAngles({0.0f, std::fmod(heading, 360.0f), 0.0f});
            level.world.Step(level.world.time().fixedDeltaTime);
        });
    }
    Report(state, tally);
}
BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
