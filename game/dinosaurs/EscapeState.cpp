/*
 * Drives a flight from point to point of the brain's pattern loop. Enter picks a starting index
 * and a direction of travel, and Execute steps that index each time the agent nears its
 * destination. The distance to the keeper is tested only at those steps, so a flight does not end
 * halfway between two points. Once the gap is wide enough, the loop is shifted to the dinosaur and
 * wandering takes over.
 */
#include "game/dinosaurs/EscapeState.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"

namespace game {

void EscapeState::Enter() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (!agent || !agent->isOnNavMesh()) owner.GoIdle();
    player = owner.Keeper();
    maxDistance = owner.dinosaur ? owner.dinosaur->stopDstToPlayer : 0.0f;
    if (agent && agent->isOnNavMesh()) agent->ResetPath();
    FindClosest();
    glm::vec3 here = owner.transform().position();
    forward = owner.transform().forward();
    toOther = player ? player->position() - here : glm::vec3(0.0f);
    // Keeper ahead gives +1, behind or exactly sideways gives -1. Without a keeper toOther is
    // zero, so the result is -1.
    sign = glm::dot(toOther, forward) > 0.0f ? +1 : -1;
}

// The nearest point not lying back toward the keeper (never the one at
// destPoint); point 0 when none qualifies.
void EscapeState::FindClosest() {
    glm::vec3 here = owner.transform().position();
    glm::vec3 away = player ? here - player->position() : glm::vec3(0.0f);
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < owner.PatternCount(); ++i) {
        if (i == destPoint) continue;
        glm::vec3 toPoint = owner.PatternPoint(i) - here;
        // With the keeper at x 0 and the dinosaur at x 4, a point at x 6 gives 4 * 2 = 8 and
        // stays, one at x 1 gives 4 * -3 = -12 and is dropped. Without a keeper, away is zero and
        // every point passes.
        if (glm::dot(away, toPoint) < 0.0f) continue;
        float sq = glm::dot(toPoint, toPoint);
        if (sq < bestDistance) {
            bestDistance = sq;
            best = i;
        }
    }
    destPoint = best;
}

void EscapeState::Execute() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (!agent) return;
    if (owner.dinosaur) owner.BlendSpeed(owner.dinosaur->runSpeed);
    // A path still being planned has no meaningful remaining distance.
    if (agent->pathPending()) return;
    // Near enough counts as arrived: with a stopping distance of 0.5, the next step comes once
    // less than 1.5 remains.
    if (agent->remainingDistance() - agent->stoppingDistance >= 1.0f) return;
    int count = owner.PatternCount();
    if (count == 0) {
        // A flight steps through the loop; without points there is nowhere to run.
        engine::Log::Error(DinosaurBrain::PatternPointsMissing, &owner.gameObject());
        owner.GoIdle();
        return;
    }
    // The step comes before the first destination is set, so the run starts at a neighbour of the
    // point FindClosest chose. At point 4 of 5 with sign +1, 5 wraps to 0. The count was tested
    // above, so it is not 0 here.
    destPoint = DinosaurBrain::Modulo(destPoint + sign, count);
    agent->SetDestination(owner.PatternPoint(destPoint));
    if (!player) player = owner.Keeper();
    if (!player) return;
    glm::vec3 here = owner.transform().position();
    glm::vec3 fromKeeper = here - player->position();
    fromKeeper.y = 0.0f;
    // Despite its name, maxDistance is the gap that ends the flight, measured without height. At 0
    // any gap is enough.
    if (glm::length(fromKeeper) < maxDistance) return;
    // Far enough: the loop comes along, point 0 under the dinosaur.
    glm::vec3 v = here - owner.PatternPoint(0);
    v.y = 0.0f;
    float length = glm::length(v);
    // The offset is passed as direction and length: (3, 0, 4) becomes (0.6, 0, 0.8) and 5. The
    // test avoids dividing by zero when the dinosaur already stands on point 0.
    if (length > 0.0f) owner.MovePatternPoints(v / length, length);
    owner.StartRoutine(owner.CheckPatternPoints(0.0f));
    owner.GoWander();
}

// Clears the alert and starts the cooldown whether the flight ended by distance or for lack of
// points. The path is reset because Execute has already set the next destination by the time it
// checks the distance.
void EscapeState::Exit() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (agent && agent->isOnNavMesh()) agent->ResetPath();
    owner.CooldownAfterEngage();
    owner.isAlerted = false;
}

}  // namespace game
