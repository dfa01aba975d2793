/*
 * Keeps an agent heading for the keeper. Enter sets up the agent once with the follower's speed,
 * turning and stopping values, and Execute then only renews the destination. A target that is
 * missing on entry is looked up again each frame until found.
 */
#include "game/dinosaurs/FollowState.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"

namespace game {

engine::Transform* FollowState::Keeper() const {
    if (Player* keeper = Player::Instance()) return &keeper->transform();
    return owner.Keeper();
}

void FollowState::Enter() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    Dinosaur* dino = owner.dinosaur.Get();
    target = Keeper();
    if (!agent || !dino) return;
    agent->isStopped = false;
    float bonus = 0.0f;
    if (PlayerMove* keeper = PlayerMove::Instance()) bonus = keeper->speedAmount * static_cast<float>(keeper->speedLevel);
    // A followerSpeed of 4 with speedAmount 0.5 at level 3 gives 5.5. The bonus is read on entry
    // only.
    agent->speed = dino->followerSpeed + bonus;
    agent->angularSpeed = dino->followerAngularSpeed;
    agent->stoppingDistance = dino->followerStoppingDistance;
    agent->autoBraking = false;
    int parkTile = engine::NavMesh::GetAreaFromName("ParkTile");
    // A negative index means there is no such area, and shifting by it would be undefined. The bit
    // is added, so areas already allowed stay allowed.
    if (parkTile >= 0) agent->areaMask |= 1 << parkTile;
}

void FollowState::Execute() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (!target) target = Keeper();
    if (!agent || !target || !agent->isOnNavMesh()) return;
    engine::NavMeshHit hit;
    // If no mesh point lies near the keeper, the agent keeps its previous destination.
    if (engine::NavMesh::SamplePosition(target->position(), hit, agent->height * 2.0f, KeeperAreaMask))
        agent->SetDestination(hit.position);
}

}  // namespace game
