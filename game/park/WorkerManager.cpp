/*
 * Keeps the list of feed workers and passes speed and capacity upgrades on to them. OnEnable
 * subscribes to the two upgrade events, whose handlers walk the list, so an upgrade reaches just
 * the workers added before it was raised.
 */
#include "game/park/WorkerManager.h"

#include "engine/base/StateReport.h"
#include "game/park/FeedWorker.h"
#include "game/park/FeederBuildingUpgradeEvents.h"

namespace game {

WorkerManager::~WorkerManager() {
    // Both calls check their own flag or pointer, so they do nothing when the lifecycle has
    // already run them.
    OnDisable();
    OnDestroy();
}

void WorkerManager::Awake() {
    instance_ = this;
    engine::StateReport::Set("workers", [this] { return Report(); });
}

// The level's manager goes with its level; neither the pointer nor the dump
// section may outlive it.
void WorkerManager::OnDestroy() {
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("workers");
}

void WorkerManager::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    FeederUpgradeEvents::OnWorkerSpeedUpgrade.Add(this, &WorkerManager::UpgradeWorkersSpeed);
    FeederUpgradeEvents::OnWorkerCapacityUpgrade.Add(this, &WorkerManager::UpgradeWorkersStack);
}

void WorkerManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    FeederUpgradeEvents::OnWorkerSpeedUpgrade.Remove(this, &WorkerManager::UpgradeWorkersSpeed);
    FeederUpgradeEvents::OnWorkerCapacityUpgrade.Remove(this, &WorkerManager::UpgradeWorkersStack);
}

void WorkerManager::AddWorker(FeedWorker* fw) {
    if (!fw) return;
    // The speed bonus is added per entry, so a worker listed twice would get it twice.
    for (const auto& w : allWorkers)
        if (w.Get() == fw) return;
    allWorkers.emplace_back(fw);
}

void WorkerManager::UpgradeWorkersSpeed(float bonusSpeed) {
    for (const auto& w : allWorkers)
        if (w && w->workerNavMesh) w->workerNavMesh->speed += bonusSpeed;
}

void WorkerManager::UpgradeWorkersStack(float bonusCount) {
    // The cast drops the fraction: a bonus of 2.9 is passed on as 2.
    for (const auto& w : allWorkers)
        if (w && w->workerStack) w->workerStack->Upgrade(static_cast<int>(bonusCount));
}

nlohmann::json WorkerManager::Report() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& w : allWorkers)
        if (w) out.push_back(w->Report());
    return out;
}

}  // namespace game
