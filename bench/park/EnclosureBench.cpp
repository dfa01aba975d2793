// The park's core loop at work: pens of dinosaurs strolling in their
// enclosures, wild dinosaurs on their loops and visitors walking from the
// entrance to the pens' viewing spots, watching, throwing coins and leaving,
// on a park-sized navigation mesh (140 x 140). At scale 1: 4 pens of 10
// caged dinosaurs, 30 wild ones in three habitats, 50 visitors; scale 10 has
// ten times each (40 pens). One frame is a world step at 60 frames a second
// (brains, agents, visitors, coins, routines, tweens). Reports the cost per
// frame, the allocations per frame (counted by replacing the global
// allocator) and the share of frames that allocate at all: a visitor
// throwing a coin copies the coin's template, which allocates; other frames
// should not.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Random.h"
#include "engine/content/Layers.h"
#include "engine/content/TemplateRef.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/Constants.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureManager.h"
#include "game/park/Visitor.h"
#include "game/park/VisitorManager.h"
#include "game/player/Coin.h"
#include "game/player/Stack.h"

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

AnimatorParameter Param(const char* name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    return p;
}

struct Park {
    explicit Park(int scale) {
        Preferences::UseMemory();
        Preferences::SetInt(game::Constants::IsFirstVisitorLeaved, 1);
        Layers::Reset();
        Layers::Set(7, "Player");
        Physics::autoSyncTransforms = true;
        Random::InitState(5);
        species.type = game::DinosaurType::Stegosaurus;
        species.health = 10.0f;
        species.speed = 2.0f;
        species.runSpeed = 5.0f;
        species.acceleration = 4.0f;
        species.alertDistance = 6.0f;
        species.stopDstToPlayer = 11.0f;
        species.idleWaitTimeMin = 0.5f;
        species.idleWaitTimeMax = 2.0f;
        controller.parameters = {Param("isMoving", AnimatorParameterType::Bool), Param("velocity", AnimatorParameterType::Float),
                                 Param("isSleeping", AnimatorParameterType::Bool), Param("clap", AnimatorParameterType::Trigger)};
        AnimatorLayer layer;
        AnimatorState idle;
        idle.name = "Idle";
        idle.loop = true;
        layer.states = {idle};
        controller.layers = {layer};

        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<NavMeshSurface>()->size = {140, 1, 140};
        GameObject::Create("Enclosures")->AddComponent<game::EnclosureManager>();

        coin = GameObject::CreateTemplate("Coin");
        coin->SetTag("Money");
        coin->AddComponent<SphereCollider>()->isTrigger = true;
        coin->AddComponent<game::Coin>();

        // Pens on a grid in the north half, wild habitats in the south.
        const int pens = 4 * scale;
        for (int i = 0; i < pens; ++i) {
            const glm::vec3 at(-54.0f + 12.0f * static_cast<float>(i % 10), 0.0f, 10.0f + 14.0f * static_cast<float>(i / 10));
            Pen(at, 10);
        }
        NavMesh::Build();
        const int habitats = 3 * scale;
        for (int h = 0; h < habitats; ++h) {
            const glm::vec3 centre(-50.0f + 10.0f * static_cast<float>(h % 11), 0.0f, -20.0f - 15.0f * static_cast<float>(h / 11));
            GameObject* pattern = GameObject::Create("Pattern");
            for (int p = 0; p < 4; ++p) {
                const float b = glm::two_pi<float>() * static_cast<float>(p) / 4.0f;
                GameObject::Create("Point", pattern)->transform().SetPosition(centre + glm::vec3(4 * std::cos(b), 0, 4 * std::sin(b)));
            }
            for (int d = 0; d < 10; ++d) Dino(centre + glm::vec3(static_cast<float>(d % 5) - 2, 0, static_cast<float>(d / 5)), pattern, nullptr);
        }

        visitorTemplate = GameObject::CreateTemplate("Visitor");
        auto* agent = visitorTemplate->AddComponent<NavMeshAgent>();
        agent->radius = 0.3f;
        agent->speed = 2.2f;
        auto* v = visitorTemplate->AddComponent<game::Visitor>();
        v->cashTemplate = TemplateRef(coin.get(), "Coin");
        GameObject* m = GameObject::Create("Visitors");
        m->SetActive(false);
        manager = m->AddComponent<game::VisitorManager>();
        manager->pooledObjects = 50 * scale;
        manager->maxVisitorCount = 50 * scale;
        manager->timeBetweenVisits = 0.05f;
        manager->visitorTemplates = {TemplateRef(visitorTemplate.get(), "Visitor")};
        for (int e = 0; e < 4; ++e) {
            GameObject* gate = GameObject::Create("Gate", m);
            gate->transform().SetPosition({-45.0f + 30.0f * static_cast<float>(e), 0, 0});
            manager->entrancePoints.emplace_back(&gate->transform());
        }
        GameObject* stroll = GameObject::Create("Strolling", m);
        for (int s = 0; s < 6; ++s) GameObject::Create("P", stroll)->transform().SetPosition({-50.0f + 20.0f * static_cast<float>(s), 0, 3});
        manager->patrolPointsParent = &stroll->transform();
        m->SetActive(true);

        // Settle: everyone sent in and walking, the first piles filling.
        for (int i = 0; i < 60 * 20; ++i) Frame();
    }
    ~Park() {
        Physics::autoSyncTransforms = false;
        Layers::Reset();
    }

    void Pen(glm::vec3 at, int housed) {
        GameObject* o = GameObject::Create("Pen");
        o->SetActive(false);
        o->transform().SetPosition(at);
        auto* food = o->AddComponent<game::Stack>();
        auto* e = o->AddComponent<game::Enclosure>();
        e->dinosaurType = game::DinosaurType::Stegosaurus;
        e->cashReward = 20;
        e->dinoLevels = {5, 10, 20};
        e->levelUpMultiplier = {5, 5, 5};
        e->levelUpBonus = {10, 10, 10};
        e->visuallyShownDinoCount = housed;
        e->maxXYZ = {6, 6, 6};
        e->coinTemplate = TemplateRef(coin.get(), "Coin");
        GameObject* floor = GameObject::Create("Floor", o);
        auto* s = floor->AddComponent<NavMeshSurface>();
        s->area = "Enclosure";
        s->size = {8, 1.02f, 8};
        s->center = {0, -0.5f, 0};
        e->goToPoint = &GameObject::Create("GoToPoint", o)->transform();
        GameObject* pile = GameObject::Create("Pile", o);
        pile->transform().SetLocalPosition({-3, 0, -6});
        e->moneyInstantiatePoint = &pile->transform();
        GameObject* queue = GameObject::Create("Queue", o);
        for (int q = 0; q < 3; ++q) GameObject::Create("Spot", queue)->transform().SetLocalPosition({1.0f + static_cast<float>(q), 0, -5.5f});
        e->queueParent = &queue->transform();
        for (int l = 0; l < 4; ++l) e->upgradeModels.emplace_back(GameObject::Create("Model", o));
        o->SetActive(true);
        food->AddToStack(GameObject::Create("Meat"));
        e->SetCatchedDinosaurCount(housed);
        for (int d = 0; d < housed; ++d)
            Dino(at + glm::vec3(static_cast<float>(d % 4) - 1.5f, 0, static_cast<float>(d / 4) - 1.0f), nullptr, e);
        pensList.push_back(e);
    }
    void Dino(glm::vec3 at, GameObject* pattern, game::Enclosure* pen) {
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
        brain->onScreen = true;
        if (pattern) brain->patternPointsParent = &pattern->transform();
        if (pen) {
            brain->isFriendlyDino = true;
            o->SetLayer(game::Dinosaur::CagedLayer);
            d->cagedEnclosure = pen;
            o->transform().SetParent(&pen->transform(), true);
        }
        GameObject::Create("Model", o)->AddComponent<Animator>()->SetController(&controller);
        o->SetActive(true);
    }
    void Frame() { world.Step(FrameTime); }
    int Watching() const {
        int n = 0;
        for (const auto& v : manager->visitors) n += v && v->IsWatching() ? 1 : 0;
        return n;
    }

    World world;
    AnimatorController controller;
    game::DinosaurData species;
    std::unique_ptr<GameObject> coin;
    std::unique_ptr<GameObject> visitorTemplate;
    game::VisitorManager* manager = nullptr;
    std::vector<game::Enclosure*> pensList;
};

void BM_ParkFrame(benchmark::State& state) {
    Park park(static_cast<int>(state.range(0)));
    long before = allocations.load(), frames = 0, framesWithAllocations = 0, active = 0, watching = 0;
    for (auto _ : state) {
        const long start = allocations.load();
        park.Frame();
        ++frames;
        if (allocations.load() != start) ++framesWithAllocations;
        active += park.manager->ActiveVisitors();
        watching += park.Watching();
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / n;
    state.counters["frames_with_allocs_pct"] = 100.0 * static_cast<double>(framesWithAllocations) / n;
    state.counters["visitors_out_avg"] = static_cast<double>(active) / n;
    state.counters["watching_avg"] = static_cast<double>(watching) / n;
    state.counters["coins"] = static_cast<double>(game::Coin::All().size());
}
BENCHMARK(BM_ParkFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
