/*
 * Drives a worker between feeder buildings and enclosure feeders. A routine calls Decide at a
 * fixed interval; an idle worker with an empty stack picks a building, one with meat picks a
 * feeder, and the choice sets both the state and currentDestination. Pieces are not moved here:
 * the code that hands them over checks currentDestination and sets the worker back to Waiting.
 */
#include "game/park/FeedWorker.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureFeed.h"
#include "game/park/FeederBuilding.h"
#include "game/park/VisitorManager.h"
#include "game/park/WorkerManager.h"

namespace game {

const char* FeedWorker::StateName(WorkerState s) {
    switch (s) {
        case WorkerState::Waiting: return "Waiting";
        case WorkerState::GoToMeat: return "GoToMeat";
        // Leaves the switch for the shared return, which also serves a value outside the enum.
        case WorkerState::GoToEnclosure: break;
    }
    return "GoToEnclosure";
}

void FeedWorker::Awake() {
    workerStack = GetComponent<Stack>();
    workerNavMesh = GetComponent<engine::NavMeshAgent>();
}

void FeedWorker::OnEnable() {
    feederManager = FeederManager::Instance();
    if (!feederManager)
        engine::Log::Error(gameObject().Path() + ": the level has no FeederManager; the worker cannot fetch meat", this);
    if (WorkerManager* manager = WorkerManager::Instance()) {
        // Has to come before front() below, which needs a list that is not empty. The first entry
        // may be this worker itself, and then there is nothing to copy.
        manager->AddWorker(this);
        // Upgrades bought before this worker came reach it through the first one.
        FeedWorker* first = manager->allWorkers.front().Get();
        if (first && first != this) {
            if (workerNavMesh && first->workerNavMesh) workerNavMesh->speed = first->workerNavMesh->speed;
            // The copied allowance is capped by this worker's own maximum: if the first worker may
            // carry 12 and this one holds at most 10, it gets 10.
            if (workerStack && first->workerStack)
                workerStack->maxAllowedStackCount =
                    std::min(first->workerStack->maxAllowedStackCount, workerStack->maxStackCount);
        }
    } else {
        engine::Log::Error(gameObject().Path() + ": the level has no WorkerManager; upgrades will not reach this worker",
                           this);
    }
    StartRoutine(DecideRoutine());
    WorkerManager::OnWorkerAdded.Invoke();
}

engine::Routine FeedWorker::DecideRoutine() {
    // The random first wait spreads out the decisions of workers enabled together, so that they do
    // not all choose at the same moment.
    co_await engine::Wait(engine::Random::Range(1.0f, 2.0f));
    for (;;) {
        Decide();
        co_await engine::Wait(DecideInterval);
    }
}

void FeedWorker::Decide() {
    if (state != WorkerState::Waiting) return;
    // One piece is enough to send the worker to the enclosures; it does not wait for a full stack.
    if (workerStack && !workerStack->IsEmpty())
        FindAvailableClosures();
    else
        FindAvailableFeedPoints();
}

void FeedWorker::FindAvailableFeedPoints() {
    if (!feederManager) feederManager = FeederManager::Instance();
    if (!feederManager) return;
    FeederBuilding* best = nullptr;
    for (const auto& ref : feederManager->allFeeders) {
        FeederBuilding* f = ref.Get();
        if (!f) continue;
        // The strict comparison keeps the earlier building on a tie. Empty buildings qualify too,
        // so with counts 0 and 0 the worker goes to the first and waits there for meat.
        if (!best || f->Count() > best->Count()) best = f;
    }
    if (!best || !best->aiTargetPoint) return;
    state = WorkerState::GoToMeat;
    SetDestination(best->aiTargetPoint.Get());
}

void FeedWorker::FindAvailableClosures() {
    VisitorManager* visitors = VisitorManager::instance();
    if (!visitors) {
        // Decide comes back here every interval, so the error is logged once per worker.
        if (!loggedNoVisitors_)
            engine::Log::Error(gameObject().Path() + ": the level has no VisitorManager; the worker finds no enclosure",
                               this);
        loggedNoVisitors_ = true;
        return;
    }
    std::vector<EnclosureFeed*> withRoom, free;
    for (Enclosure* e : visitors->Enclosures()) {
        // A pen not yet bought has no dinosaurs to feed.
        if (!e || !e->IsPurchased()) continue;
        EnclosureFeed* feed = e->GetComponent<EnclosureFeed>();
        if (!feed || !feed->enclosureStack || !feed->aiTargetPoint || !feed->enclosureStack->CanAddStack(1)) continue;
        withRoom.push_back(feed);
        if (!feed->isReserved) free.push_back(feed);
    }
    if (withRoom.empty()) return;
    EnclosureFeed* chosen = nullptr;
    if (!free.empty()) {
        // Counts of 12, 4 and 4 choose the second feeder, as an equal count does not replace the
        // earlier one. If none is below the starting value, the first free feeder is taken.
        int fewest = MinMeatStart;
        for (EnclosureFeed* f : free)
            if (f->SavedFoodCount() < fewest) {
                fewest = f->SavedFoodCount();
                chosen = f;
            }
        if (!chosen) chosen = free.front();
    } else {
        // Every feeder with room is reserved, so one is shared at random. The index must stay
        // below size(), which relies on Range leaving out its upper bound.
        chosen = withRoom[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(withRoom.size())))];
    }
    state = WorkerState::GoToEnclosure;
    // The flag lives on the feeder, so workers deciding later pass it over while another with room
    // is free.
    chosen->isReserved = true;
    SetDestination(chosen->aiTargetPoint.Get());
}

void FeedWorker::SetDestination(engine::Transform* point) {
    // Stored even without a navigation agent, because the handover of meat compares this target.
    currentDestination = point;
    if (!point || !workerNavMesh) return;
    workerNavMesh->isStopped = false;
    workerNavMesh->SetDestination(point->position());
}

void FeedWorker::Update() {
    if (!workerAnimator) return;
    workerAnimator->SetBool("isCarrying", workerStack && !workerStack->IsEmpty());
    // Speeds of 0.1 or less count as standing, so slight drift does not start the walking
    // animation.
    const float speed = workerNavMesh ? glm::length(workerNavMesh->velocity()) : 0.0f;
    workerAnimator->SetInteger("state", speed > 0.1f ? 1 : 0);
}

nlohmann::json FeedWorker::Report() const {
    return {{"state", StateName(state)},
            {"destination", currentDestination ? currentDestination->gameObject().name() : ""},
            {"speed", workerNavMesh ? workerNavMesh->speed : 0.0f},
            {"stack", workerStack ? workerStack->Count() : 0}};
}

}  // namespace game
