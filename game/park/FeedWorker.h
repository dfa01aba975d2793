#pragma once
// FeedWorker: a hired worker who carries meat from the fullest feeder
// building to the emptiest enclosure feeder nobody else is heading for. It
// decides only while idle, every 2 s; the building and the feeder move the
// pieces while it stands in their volumes, and each piece sets it idle again.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/park/FeederManager.h"
#include "game/player/Stack.h"

namespace game {

class VisitorManager;

class FeedWorker : public engine::Component {
public:
    enum class WorkerState { Waiting = 0, GoToMeat = 1, GoToEnclosure = 2 };

    static constexpr float DecideInterval = 2.0f;
    // Fewer pieces than any feeder holds in practice: the first free one wins a tie at this.
    static constexpr int MinMeatStart = 99;

    // Authored.
    engine::Ref<engine::Animator> workerAnimator;

    // State.
    engine::Ref<Stack> workerStack;
    engine::Ref<engine::Transform> currentDestination;
    engine::Ref<engine::NavMeshAgent> workerNavMesh;
    WorkerState state = WorkerState::Waiting;
    engine::Ref<FeederManager> feederManager;

    void SetForNextDecide() { state = WorkerState::Waiting; }
    void Decide();
    void FindAvailableFeedPoints();
    void FindAvailableClosures();
    void SetDestination(engine::Transform* point);

    nlohmann::json Report() const;
    static const char* StateName(WorkerState s);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "FeedWorker"; }

private:
    engine::Routine DecideRoutine();
    bool loggedNoVisitors_ = false;
};

}  // namespace game
