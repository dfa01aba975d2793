// The feeder building: production on the game clock, hand-outs to a keeper
// standing still and to workers heading here, and the station's upgrades.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Preferences.h"
#include "game/park/FeedWorker.h"
#include "game/park/FeederBuilding.h"
#include "game/park/FeederBuildingUpgradeEvents.h"
#include "game/park/FeederFoodTrigger.h"
#include "game/park/FeederManager.h"
#include "game/player/Drop.h"
#include "tests/game/player/KeeperScene.h"
#include "support/JsonRead.h"

namespace game::test {
namespace {

using testsupport::At;

// Runs feeder buildings on the game clock and watches pieces move from the building's stack to a
// keeper's or a worker's. Building puts together an inactive building, wires its templates, target
// point and pick-up trigger, and activates it last. Run then drives both production and the
// hand-outs, so tests that count exact pieces first stop production. Upgrades are raised on static
// events that reach all buildings in the scene, and hireAt singles out the one that hires.
class FeederTest : public KeeperScene {
protected:
    FeederTest() {
        GameObject::Create("Feeders")->AddComponent<FeederManager>();
        meat = GameObject::CreateTemplate("Meat");
        meat->AddComponent<Drop>();
        workerTemplate = GameObject::CreateTemplate("Worker");
        workerTemplate->SetTag("Worker");
        workerTemplate->AddComponent<Stack>()->stackSize = {1, 5, 1};
        workerTemplate->AddComponent<FeedWorker>();
    }
    // A building at `at` holding up to `allowed` of 20 slots, its pick-up
    // area a 4 m box around it.
    FeederBuilding* Building(glm::vec3 at, int allowed = 10) {
        GameObject* b = GameObject::Create("Feeder");
        b->SetActive(false);
        b->transform().SetPosition(at);
        auto* s = b->AddComponent<Stack>();
        // 2 × 5 × 2 = 20 slots. The default limit of 10 stays below that, so capacity upgrades
        // have room to raise it.
        s->stackSize = {2, 5, 2};
        s->distanceBetweenElements = {0.5f, 0.3f, 0.5f};
        s->maxAllowedStackCount = allowed;
        auto* f = b->AddComponent<FeederBuilding>();
        f->meatObject = TemplateRef(meat.get(), "Meat");
        f->workerTemplate = TemplateRef(workerTemplate.get(), "Worker");
        GameObject* point = GameObject::Create("AiTarget", b);
        // One point serves as the workers' target and as the place where hired workers appear.
        f->aiTargetPoint = &point->transform();
        f->workerInstantiatePoint = &point->transform();
        GameObject* area = GameObject::Create("PickUp", b);
        auto* box = area->AddComponent<BoxCollider>();
        box->size = {4, 3, 4};
        box->isTrigger = true;
        area->AddComponent<FeederFoodTrigger>()->feederBuilding = f;
        b->SetActive(true);
        return f;
    }
    // The fixture owns both templates while buildings are handed raw pointers, so the templates
    // must stay alive as long as a building may make copies of them.
    std::unique_ptr<GameObject> meat, workerTemplate;
};

TEST_F(FeederTest, ItMakesOnePiecePerCooldownFromTwoSecondsOnUntilFull) {
    FeederBuilding* f = Building({-30, 0, 20});
    Run(1.98);
    EXPECT_EQ(f->Count(), 0);
    Run(0.1);
    EXPECT_EQ(f->Count(), 1);
    Run(4.45);  // 2 + 9 × 0.5 = 6.5 s for the tenth
    EXPECT_EQ(f->Count(), 10);
    Run(5);
    EXPECT_EQ(f->Count(), 10);  // the eleventh waits for room
    EXPECT_EQ(At(f->Report(), "allowed"), 10);
}

TEST_F(FeederTest, AKeeperWalkingThroughThePickUpAreaTakesNothing) {
    MakeKeeper({-16, 1.2f, 0}, {});
    StartPlay();
    FeederBuilding* f = Building({-10, 0, 0});
    // The tenth piece comes at 6.5 s, so the building is full before the keeper sets off.
    Run(8);
    ASSERT_EQ(f->Count(), 10);
    // The walk from x = -16 to -4 crosses the whole area, which spans -12 to -8, without a stop in
    // it.
    WalkTo(-4);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(f->Count(), 10);
    EXPECT_EQ(Preferences::GetInt("PLAYER_GETS_FOOD", 0), 0);
}

TEST_F(FeederTest, TenPiecesTakeAtLeastHalfASecond) {
    MakeKeeper({-30, 1.2f, 0}, {});
    StartPlay();
    FeederBuilding* f = Building({-10, 0, 0});
    Run(8);
    ASSERT_EQ(f->Count(), 10);
    // Every piece taken makes room for a new one. With production still on, the keeper could be
    // handed more than the ten that are counted here.
    f->createCooldown = 1000.0f;  // nothing more arrives
    f->lastCreateTime = 1e6f;
    // Placed rather than walked there, so the keeper stands still from the start and the timing
    // has no walk in it.
    keeper->transform().SetPosition({-10, 1.2f, 0});
    // Pieces come about 0.05 s apart, so 0.44 s allows eight or nine; the bounds leave a step of
    // slack. By 0.64 s all ten are over.
    Run(0.44);
    EXPECT_LT(stack->Count(), 10);
    EXPECT_GE(stack->Count(), 8);
    Run(0.2);
    EXPECT_EQ(stack->Count(), 10);
    EXPECT_EQ(Preferences::GetInt("PLAYER_GETS_FOOD", 0), 1);
}

TEST_F(FeederTest, AWorkerIsLoadedOnlyWhileHeadingForThisBuilding) {
    FeederBuilding* f = Building({-30, 0, 20});
    Run(8);
    f->lastCreateTime = 1e6f;  // no more meat
    GameObject* w = GameObject::Create("Worker");
    w->SetActive(false);
    w->SetTag("Worker");
    w->transform().SetPosition({-30, 0.5f, 20});
    w->AddComponent<Rigidbody>();
    w->AddComponent<SphereCollider>()->radius = 0.3f;
    w->AddComponent<Stack>()->stackSize = {1, 5, 1};
    auto* worker = w->AddComponent<FeedWorker>();
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // The worker stands inside the area from the start but has another target and another state,
    // so being there is not enough to be loaded.
    worker->currentDestination = &elsewhere->transform();
    worker->state = FeedWorker::WorkerState::GoToEnclosure;
    w->SetActive(true);
    Run(0.5);
    EXPECT_EQ(worker->workerStack->Count(), 0);
    // Only the target and state change, and the worker never leaves the area. The hand-out
    // therefore has to look at them while the worker stays, not just when it enters.
    worker->currentDestination = f->aiTargetPoint;
    worker->state = FeedWorker::WorkerState::GoToMeat;
    Run(0.5);
    EXPECT_EQ(worker->workerStack->Count(), 5);  // its stack's 5 slots, one per step
    EXPECT_EQ(worker->state, FeedWorker::WorkerState::Waiting);
    // 10 - 5 = 5, exact because production was stopped above.
    EXPECT_EQ(f->Count(), 5);
}

TEST_F(FeederTest, UpgradesShortenTheIntervalWidenTheStackAndHireAtTheNamedBuilding) {
    FeederBuilding* a = Building({-30, 0, 20});
    FeederBuilding* b = Building({-30, 0, -20});
    Run(0.1);
    FeederUpgradeEvents::OnFoodProductionUpgrade.Invoke(0.2f);
    FeederUpgradeEvents::OnFoodProductionUpgrade.Invoke(0.2f);
    // 0.5 - 0.2 - 0.2 = 0.1, compared with a tolerance because of float rounding.
    EXPECT_NEAR(a->createCooldown, 0.1f, 1e-6f);
    // The fraction is dropped, not rounded: 10 + 5 = 15, where rounding would give 16.
    FeederUpgradeEvents::OnFoodCapacityUpgrade.Invoke(5.9f);
    EXPECT_EQ(a->Allowed(), 15);
    std::vector<std::string> errors;
    {
        LogCapture capture;
        // 15 + 6 = 21 is more than the stack can hold, so the upgrade is refused as a whole: the
        // limit stays at 15 instead of rising to 20, and an error is logged.
        FeederUpgradeEvents::OnFoodCapacityUpgrade.Invoke(6.0f);  // 21 of 20 slots
        for (const auto& line : capture.Lines()) errors.push_back(line.text);
    }
    EXPECT_EQ(a->Allowed(), 15);
    EXPECT_FALSE(errors.empty());

    // One hire at a's station makes one worker, at a.
    FeederUpgradeEvents::hireAt = a;
    FeederUpgradeEvents::OnHireWorkerUpgrade.Invoke(1.0f);
    // hireAt is static and would outlast this test, still pointing at a building of its scene.
    FeederUpgradeEvents::hireAt = nullptr;
    Run(0.1);
    EXPECT_EQ(a->GetComponentsInChildren<FeedWorker>().size(), 1u);
    EXPECT_EQ(b->GetComponentsInChildren<FeedWorker>().size(), 0u);
}

}  // namespace
}  // namespace game::test
