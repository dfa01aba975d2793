#pragma once
// WorkerManager: the level's feed workers in the order they started work,
// and the worker upgrades that reach all of them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class FeedWorker;

class WorkerManager : public engine::Component {
public:
    static WorkerManager* Instance() { return instance_; }
    // Raised when a worker starts work, so the passive income (which comes
    // later than the park) can count the hired share again.
    static inline engine::Event<> OnWorkerAdded;

    std::vector<engine::Ref<FeedWorker>> allWorkers;

    void AddWorker(FeedWorker* fw);
    void UpgradeWorkersSpeed(float bonusSpeed);
    void UpgradeWorkersStack(float bonusCount);
    int Count() const { return static_cast<int>(allWorkers.size()); }
    nlohmann::json Report() const;

    WorkerManager() = default;
    WorkerManager(const WorkerManager& other) : engine::Component(other) {}
    ~WorkerManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "WorkerManager"; }

private:
    bool subscribed_ = false;
    static inline WorkerManager* instance_ = nullptr;
};

}  // namespace game
