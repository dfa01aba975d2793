// Feed workers' choices: the fullest building, the emptiest free feeder with
// a reservation, a random one when all are reserved, and upgrades reaching
// every worker, later ones through the first.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "game/park/EnclosureFeed.h"
#include "game/park/FeedWorker.h"
#include "game/park/FeederBuilding.h"
#include "game/park/FeederBuildingUpgradeEvents.h"
#include "game/park/FeederManager.h"
#include "game/park/VisitorManager.h"
#include "game/park/WorkerManager.h"
#include "tests/game/park/EnclosureScene.h"
#include "support/JsonRead.h"

namespace game::test {
namespace {

using testsupport::At;

// Checks feed workers' choices by calling Decide() and comparing state and currentDestination with
// the aiTargetPoint of the buildings and pens a test set up. The constructor creates the three
// managers first, because Building and FeedPen register what they make with feeders and visitors.
// Worker makes workers that are empty or already loaded, and the load settles whether a decision
// looks for a building or a pen. Upgrades come in through static events rather than calls on a
// worker. Only the last test leaves the deciding to the game clock.
class FeedWorkerTest : public EnclosureScene {
protected:
    FeedWorkerTest() {
        feeders = GameObject::Create("Feeders")->AddComponent<FeederManager>();
        workers = GameObject::Create("Workers")->AddComponent<WorkerManager>();
        GameObject* v = GameObject::Create("Visitors");
        visitors = v->AddComponent<VisitorManager>();
        visitors->pooledObjects = 0;
    }
    FeederBuilding* Building(const std::string& name, int pieces) {
        GameObject* b = GameObject::Create(name);
        b->SetActive(false);
        // 1 × 10 × 1 gives ten slots, so a test can ask for at most ten pieces.
        b->AddComponent<Stack>()->stackSize = {1, 10, 1};
        auto* f = b->AddComponent<FeederBuilding>();
        f->aiTargetPoint = &GameObject::Create(name + "Point", b)->transform();
        b->SetActive(true);
        // feederStack is never assigned in this helper, so the pieces can only go in after the
        // activation above.
        for (int i = 0; i < pieces; ++i) f->feederStack->AddToStack(GameObject::Create("Meat"));
        feeders->AddFeeder(f);
        return f;
    }
    EnclosureFeed* FeedPen(const std::string& name, glm::vec3 at, int pieces) {
        Pen p = MakePen(name, at);
        auto* f = p.object->AddComponent<EnclosureFeed>();
        f->maxFood = 10;
        f->aiTargetPoint = &GameObject::Create("Drop", p.object)->transform();
        // Bought before Wake, so the pen starts as a purchased one; a test that needs an unbought
        // pen takes the purchase back afterwards.
        p.enclosure->SetIsPurchased(true);
        Wake(p);
        for (int i = 0; i < pieces; ++i) f->SetMeatAfterTake(GameObject::Create("Meat"));
        visitors->AddEnclosure(p.enclosure);
        return f;
    }
    FeedWorker* Worker(int carrying = 0) {
        GameObject* w = GameObject::Create("Worker" + std::to_string(++made));
        w->SetActive(false);
        w->SetTag("Worker");
        w->AddComponent<Stack>()->stackSize = {1, 6, 1};
        // Six slots but only three allowed, which leaves room for a capacity upgrade: 3 + 2 = 5
        // still fits.
        w->GetComponent<Stack>()->maxAllowedStackCount = 3;
        w->AddComponent<NavMeshAgent>()->speed = 3.0f;
        auto* fw = w->AddComponent<FeedWorker>();
        w->SetActive(true);
        // As with the building, workerStack is filled in by the activation, so the load has to
        // follow it.
        for (int i = 0; i < carrying; ++i) fw->workerStack->AddToStack(GameObject::Create("Carried"));
        return fw;
    }
    FeederManager* feeders = nullptr;
    WorkerManager* workers = nullptr;
    VisitorManager* visitors = nullptr;
    int made = 0;
};

TEST_F(FeedWorkerTest, AnEmptyWorkerHeadsForTheFirstFullestBuilding) {
    Building("A", 4);
    // B and C tie at 7 and B was added first, so a later building must be strictly fuller to win.
    // A, added before both with 4, shows that order alone does not decide.
    FeederBuilding* b = Building("B", 7);
    Building("C", 7);
    FeedWorker* w = Worker();
    w->Decide();
    EXPECT_EQ(w->state, FeedWorker::WorkerState::GoToMeat);
    EXPECT_EQ(w->currentDestination.Get(), b->aiTargetPoint.Get());
}

TEST_F(FeedWorkerTest, LoadedWorkersReserveTheEmptiestFreeFeedersInTurn) {
    EnclosureFeed* three = FeedPen("Three", {-12, 0, 10}, 3);
    // The empty pen is registered second, so picking it has to come from the counts, 0 against 3.
    EnclosureFeed* none = FeedPen("None", {12, 0, 10}, 0);
    FeedWorker* first = Worker(2);
    FeedWorker* second = Worker(2);
    first->Decide();
    EXPECT_EQ(first->currentDestination.Get(), none->aiTargetPoint.Get());
    EXPECT_TRUE(none->isReserved);
    // "None" is still the emptier one, but the first worker's reservation takes it out of the
    // choice.
    second->Decide();
    EXPECT_EQ(second->currentDestination.Get(), three->aiTargetPoint.Get());
    EXPECT_EQ(second->state, FeedWorker::WorkerState::GoToEnclosure);

    // Both reserved, both with room: a third goes to one of them.
    FeedWorker* third = Worker(1);
    third->Decide();
    EXPECT_EQ(third->state, FeedWorker::WorkerState::GoToEnclosure);
    // With all feeders reserved the pick is random, so either target is accepted.
    EXPECT_TRUE(third->currentDestination.Get() == none->aiTargetPoint.Get() ||
                third->currentDestination.Get() == three->aiTargetPoint.Get());
    // A worker on its way decides nothing new.
    third->currentDestination = nullptr;
    // The state is still GoToEnclosure. A new decision would fill the cleared destination again,
    // so a null one shows that Decide() left early.
    third->Decide();
    EXPECT_EQ(third->currentDestination.Get(), nullptr);
}

TEST_F(FeedWorkerTest, FullOrUnboughtFeedersOrNoBuildingsLeaveTheWorkerWaiting) {
    // Ten pieces against a maxFood of 10: no room left, so even a loaded worker has no use for it.
    FeedPen("Full", {0, 0, 10}, 10);
    FeedPen("NotBought", {20, 0, 10}, 0)->enclosure->SetIsPurchased(false);
    FeedWorker* loaded = Worker(1);
    loaded->Decide();
    EXPECT_EQ(loaded->state, FeedWorker::WorkerState::Waiting);
    // No Building was made in this test, so a worker with nothing to carry has nowhere to fetch
    // from.
    FeedWorker* empty = Worker();
    empty->Decide();
    EXPECT_EQ(empty->state, FeedWorker::WorkerState::Waiting);
}

TEST_F(FeedWorkerTest, UpgradesReachEveryWorkerAndLaterOnesCopyTheFirst) {
    FeedWorker* a = Worker();
    FeedWorker* b = Worker();
    FeederUpgradeEvents::OnWorkerSpeedUpgrade.Invoke(0.5f);
    FeederUpgradeEvents::OnWorkerSpeedUpgrade.Invoke(0.5f);
    FeederUpgradeEvents::OnWorkerCapacityUpgrade.Invoke(2.0f);
    EXPECT_FLOAT_EQ(a->workerNavMesh->speed, 4.0f);
    EXPECT_FLOAT_EQ(b->workerNavMesh->speed, 4.0f);
    EXPECT_EQ(b->workerStack->maxAllowedStackCount, 5);
    FeedWorker* late = Worker();
    EXPECT_FLOAT_EQ(late->workerNavMesh->speed, 4.0f);
    EXPECT_EQ(late->workerStack->maxAllowedStackCount, 5);
    EXPECT_EQ(workers->Count(), 3);
    EXPECT_EQ(At(workers->Report(), "2/speed"), 4.0f);
}

TEST_F(FeedWorkerTest, TheFirstDecisionComesOneToTwoSecondsInThenEveryTwo) {
    FeederBuilding* b = Building("A", 1);
    FeedWorker* w = Worker();
    // Just short of the earliest moment, one second; the next run ends at 2.02 s, just past the
    // latest one. The start is random, so only these two ends can be checked.
    Run(0.98);
    EXPECT_EQ(w->state, FeedWorker::WorkerState::Waiting);
    Run(1.04);
    EXPECT_EQ(w->state, FeedWorker::WorkerState::GoToMeat);
    EXPECT_EQ(w->currentDestination.Get(), b->aiTargetPoint.Get());
}

}  // namespace
}  // namespace game::test
