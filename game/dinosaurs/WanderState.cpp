#include "game/dinosaurs/WanderState.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/ExtensionMethods.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/IdleState.h"

namespace game {

void WanderState::Enter() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (!agent || !agent->isOnNavMesh()) {
        owner.GoIdle();
        if (!agent) return;
    }
    baseAutoBreaking = agent->autoBraking;
    agent->autoBraking = false;
    camera = owner.MainCamera();
    if (agent->isOnNavMesh()) agent->ResetPath();
    // Walk the loop the way that reads well from where the camera looks.
    sign = +1;
    if (camera && glm::dot(owner.transform().right(), camera->transform().right()) > 0.0f) sign = -1;
    randomWaitTime = time = RandomIdleWait(owner);
    owner.StartRoutine(owner.FindClosest(weak_from_this(), DinosaurBrain::FindClosestDelay));
}

void WanderState::Execute() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (!agent || !agent->isOnNavMesh()) {
        owner.GoIdle();
        return;
    }
    if (owner.dinosaur) owner.BlendSpeed(owner.dinosaur->speed);
    if (!ExtensionMethods::IsPathCompleted(*agent)) return;
    time += owner.world().time().deltaTime;
    if (time >= randomWaitTime) {
        GotoNextPoint();
        time = 0.0f;
        randomWaitTime = RandomIdleWait(owner);
    }
}

void WanderState::GotoNextPoint() {
    int count = owner.PatternCount();
    if (count == 0) {
        engine::Log::Error(DinosaurBrain::PatternPointsMissing, &owner.gameObject());
        owner.GoIdle();
        return;
    }
    if (destPoint < 0 || destPoint >= count) return;  // FindClosest has not chosen yet
    if (owner.agent) owner.agent->SetDestination(owner.PatternPoint(destPoint));
    // destPoint now names the stop after the one just set. With 4 points, going from 3 by +1 wraps
    // to 0.
    destPoint = DinosaurBrain::Modulo(destPoint + sign, count);
}

void WanderState::Exit() {
    if (owner.agent) owner.agent->autoBraking = baseAutoBreaking;
}

}  // namespace game
