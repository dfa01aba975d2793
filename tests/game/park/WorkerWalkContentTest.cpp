// A hired worker on each park's own ground: the tiles a player buys bake the
// walkable mesh, and the worker from the feeder house's mat walks it to a
// pen's feeder and back, on its feet all the way.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/World.h"
#include "game/core/FallGuard.h"
#include "game/park/EnclosureFeed.h"
#include "game/park/FeedWorker.h"
#include "game/park/FeederBuilding.h"
#include "game/park/PurchaseSpot.h"
#include "support/AllContent.h"
#include "support/SceneGlobals.h"

namespace game {
namespace {

using namespace engine;

struct Route {
    const char* level;
    const char* pen;
    std::vector<const char*> spots;  // bought in this order, as the park offers them
};
void PrintTo(const Route& r, std::ostream* os) { *os << r.pen; }

constexpr float Step = 1.0f / 60.0f;

class WorkerWalkContentTest : public ::testing::TestWithParam<Route> {
protected:
    WorkerWalkContentTest() { content = testsupport::LoadDemoContent(registry); }
    ~WorkerWalkContentTest() override { world.reset(); }

    // Pays a spot's whole price, as standing on it does, and lets the tile
    // appear and the mesh bake again.
    void Buy(const char* spot) {
        GameObject* o = world->Find(spot);
        ASSERT_NE(o, nullptr) << spot;
        auto* purchase = o->GetComponent<PurchaseSpot>();
        ASSERT_NE(purchase, nullptr) << spot;
        ASSERT_TRUE(purchase->OnOffer()) << spot << " waits for the spots before it";
        purchase->SpendMoney(purchase->CurrentCost());
        world->Run(3.0, Step);
        ASSERT_TRUE(purchase->IsPurchased()) << spot;
    }

    // Steps until the worker stands within reach of `target`, at most a
    // minute; every step it must be on the ground and not put back.
    void WalkTo(const Transform& target, const char* what) {
        worker->SetDestination(const_cast<Transform*>(&target));
        for (int i = 0; i < 60 * 60; ++i) {
            world->Step(Step);
            const glm::vec3 at = worker->transform().position();
            ASSERT_GT(at.y, -0.3f) << "under the ground on the way to " << what << " after " << i * Step << " s";
            ASSERT_EQ(guard->rescues, 0) << "fell on the way to " << what;
            glm::vec3 d = target.position() - at;
            d.y = 0.0f;
            if (glm::length(d) < 0.5f && glm::length(agent->velocity()) < 0.1f) return;
        }
        const glm::vec3 at = worker->transform().position();
        FAIL() << "did not reach " << what << " in a minute; stands at " << at.x << ", " << at.y << ", " << at.z;
    }

    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world = std::make_unique<World>();
    FeedWorker* worker = nullptr;
    NavMeshAgent* agent = nullptr;
    FallGuard* guard = nullptr;
    testsupport::SceneGlobals globals;
};

TEST_P(WorkerWalkContentTest, FromTheFeederHouseToThePenFeederAndBack) {
    const Route& route = GetParam();
    world->Instantiate(*content->LoadTemplate(route.level));
    world->Run(1.0, Step);
    for (const char* spot : route.spots) Buy(spot);
    if (HasFatalFailure()) return;
    ASSERT_GT(world->GetSystem<NavigationSystem>().tileCount(), 0) << "the bought tiles baked a mesh";

    GameObject* house = world->Find("FeederHouse");
    ASSERT_NE(house, nullptr);
    auto* building = house->GetComponent<FeederBuilding>();
    ASSERT_TRUE(building && building->aiTargetPoint);
    GameObject* pen = world->Find(route.pen);
    ASSERT_NE(pen, nullptr);
    auto* feed = pen->GetComponent<EnclosureFeed>();
    ASSERT_TRUE(feed && feed->aiTargetPoint);

    // Made from the template the station hires from, but left to this walk:
    // its own choices are switched off before it wakes.
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* w = world->Instantiate(*building->workerTemplate, building->workerInstantiatePoint->position(),
                                       glm::quat(1, 0, 0, 0), &holder->transform());
    worker = w->GetComponent<FeedWorker>();
    agent = w->GetComponent<NavMeshAgent>();
    guard = w->GetComponent<FallGuard>();
    ASSERT_TRUE(worker && agent && guard) << "the worker template walks the mesh and carries a fall guard";
    worker->SetEnabled(false);
    holder->SetActive(true);
    world->Step(Step);
    ASSERT_TRUE(agent->isOnNavMesh()) << "the mat is on the mesh";

    LogCapture log;
    // Heading for the mat it stands on, the house loads it.
    WalkTo(*building->aiTargetPoint, "the feeder house");
    world->Run(0.5, Step);
    const int carried = worker->workerStack->Count();
    ASSERT_GT(carried, 0) << "loaded at the mat";

    WalkTo(*feed->aiTargetPoint, route.pen);
    if (HasFatalFailure()) return;
    world->Run(0.5, Step);
    EXPECT_EQ(feed->SavedFoodCount(), carried) << "unloaded where it stands";
    EXPECT_TRUE(worker->workerStack->IsEmpty());

    WalkTo(*building->aiTargetPoint, "the feeder house");
    if (HasFatalFailure()) return;
    for (const auto& text : log.Texts(LogLevel::Warning))
        EXPECT_EQ(text.find("fell out of the level"), std::string::npos) << text;
}

const char* const kLevel0 = "levels/Level0.json";
const char* const kLevel1 = "levels/Level1.json";
const char* const kLevel2 = "levels/Level2.json";

INSTANTIATE_TEST_SUITE_P(
    Parks, WorkerWalkContentTest,
    ::testing::Values(Route{kLevel0, "StegosaurusPen",
                            {"EntranceWalkSpot", "WestGardenSpot", "StegosaurusPenSpot", "FeederHouseSpot"}},
                      Route{kLevel0, "TriceratopsPen",
                            {"EntranceWalkSpot", "WestGardenSpot", "StegosaurusPenSpot", "FeederHouseSpot", "PlazaSpot",
                             "EastLawnSpot", "FountainSpot", "TriceratopsPenSpot"}},
                      Route{kLevel0, "TRexPen",
                            {"EntranceWalkSpot", "WestGardenSpot", "StegosaurusPenSpot", "FeederHouseSpot", "PlazaSpot",
                             "EastLawnSpot", "FountainSpot", "TriceratopsPenSpot", "NorthWalkSpot", "TRexPenSpot"}},
                      Route{kLevel1, "ParasaurolophusPen", {"ValleyWalkSpot", "ParasaurolophusPenSpot", "ValleyFeederHouseSpot"}},
                      Route{kLevel1, "AnkylosaurusPen",
                            {"ValleyWalkSpot", "ParasaurolophusPenSpot", "MeadowSpot", "ValleyFeederHouseSpot", "FernCourtSpot",
                             "AnkylosaurusPenSpot"}},
                      Route{kLevel1, "VelociraptorPen",
                            {"ValleyWalkSpot", "ParasaurolophusPenSpot", "MeadowSpot", "ValleyFeederHouseSpot", "FernCourtSpot",
                             "PondSpot", "AnkylosaurusPenSpot", "VelociraptorPenSpot"}},
                      Route{kLevel1, "BrachiosaurusPen",
                            {"ValleyWalkSpot", "ParasaurolophusPenSpot", "MeadowSpot", "ValleyFeederHouseSpot", "FernCourtSpot",
                             "PondSpot", "AnkylosaurusPenSpot", "SouthWalkSpot", "VelociraptorPenSpot", "BrachiosaurusPenSpot"}},
                      Route{kLevel2, "ProtoceratopsPen", {"CanyonWalkSpot", "ProtoceratopsPenSpot", "CanyonFeederHouseSpot"}},
                      Route{kLevel2, "StyracosaurusPen",
                            {"CanyonWalkSpot", "ProtoceratopsPenSpot", "CactusGardenSpot", "CanyonFeederHouseSpot",
                             "MesaCourtSpot", "CampfireSpot", "StyracosaurusPenSpot"}},
                      Route{kLevel2, "SpinosaurusPen",
                            {"CanyonWalkSpot", "ProtoceratopsPenSpot", "CactusGardenSpot", "CanyonFeederHouseSpot",
                             "MesaCourtSpot", "CampfireSpot", "StyracosaurusPenSpot", "WestWalkSpot", "SpinosaurusPenSpot"}}),
    [](const auto& info) { return std::string(info.param.pen); });

}  // namespace
}  // namespace game
