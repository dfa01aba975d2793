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
// should not. Once a second every coin lying on a pile is picked up, as the
// keeper does on a round, so the figure does not drift with the run's length;
// the cost should grow in proportion to the scale (2 and 5 show the curve).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchScene.h"
#include "bench/support/WildDinos.h"
#include "engine/content/TemplateRef.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/Constants.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureManager.h"
#include "game/park/Visitor.h"
#include "game/park/VisitorManager.h"
#include "game/player/Coin.h"
#include "game/player/Stack.h"

namespace {

using namespace engine;

constexpr float FrameTime = 1.0f / 60.0f;

struct Park {
    explicit Park(int scale) {
        Preferences::SetInt(game::Constants::IsFirstVisitorLeaved, 1);
        benchsupport::ParkGround();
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
        benchsupport::BenchDino d = benchsupport::StartDino(at, &species, pattern);
        if (pen) {
            d.brain->isFriendlyDino = true;
            d.object->SetLayer(game::Dinosaur::CagedLayer);
            d.dino->cagedEnclosure = pen;
            d.object->transform().SetParent(&pen->transform(), true);
        }
        benchsupport::FinishDino(d, &controller);
    }
    // A frame, and once a second the keeper's round: every coin lying on a
    // pile is picked up, so the piles stay as small as in play and the cost
    // of a frame does not depend on how long the benchmark has run.
    void Frame() {
        world.Step(FrameTime);
        if (++frames % 60 == 0) CollectCoins();
    }
    void CollectCoins() {
        std::vector<game::Coin*> lying;
        for (game::Coin* c : game::Coin::All())
            if (c->isActiveAndEnabled() && !c->IsFlying() && c->enclosure) lying.push_back(c);
        for (game::Coin* c : lying) {
            c->LeavePile();
            world.Destroy(&c->gameObject());
        }
        collected += static_cast<long>(lying.size());
    }
    int Watching() const {
        int n = 0;
        for (const auto& v : manager->visitors) n += v && v->IsWatching() ? 1 : 0;
        return n;
    }

    World world;
    AnimatorController controller =
        benchsupport::DinoController({testsupport::AnimParam("clap", AnimatorParameterType::Trigger)});
    game::DinosaurData species = benchsupport::Species(game::DinosaurType::Stegosaurus, 5.0f);
    std::unique_ptr<GameObject> coin;
    std::unique_ptr<GameObject> visitorTemplate;
    game::VisitorManager* manager = nullptr;
    std::vector<game::Enclosure*> pensList;
    long frames = 0;
    long collected = 0;
    benchsupport::BenchGlobals globals{5};
};

void BM_ParkFrame(benchmark::State& state) {
    Park park(static_cast<int>(state.range(0)));
    benchsupport::AllocationTally tally;
    long active = 0, watching = 0;
    for (auto _ : state) {
        tally.Call([&] { park.Frame(); });
        active += park.manager->ActiveVisitors();
        watching += park.Watching();
    }
    state.counters["allocs_per_frame"] = tally.PerCall();
    state.counters["frames_with_allocs_pct"] = tally.CallsThatAllocatedPct();
    state.counters["visitors_out_avg"] = benchsupport::PerCall(active, tally.Calls());
    state.counters["watching_avg"] = benchsupport::PerCall(watching, tally.Calls());
    state.counters["coins"] = static_cast<double>(game::Coin::All().size());
    state.counters["coins_collected_per_s"] = benchsupport::PerCall(park.collected * 60, park.frames);
}
BENCHMARK(BM_ParkFrame)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
