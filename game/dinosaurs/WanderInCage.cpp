/*
 * Runs one stroll inside an enclosure. Enter sets up the agent and sends it to a random point
 * around the landing point, and Execute hands over to the in-cage idle state once that path is
 * completed. An agent that is missing or off the mesh goes idle straight from Enter.
 */
#include "game/dinosaurs/WanderInCage.h"

#include "engine/base/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/ExtensionMethods.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurUI.h"
#include "game/dinosaurs/ICage.h"
#include "game/dinosaurs/SleepState.h"

namespace game {

void WanderInCage::Enter() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (agent) {
        agent->SetEnabled(true);
        agent->stoppingDistance = StoppingDistance;
        agent->radius = AgentRadius;
        // This must be set before the destination is chosen, because RandomNavSphere is given the
        // agent's own mask.
        agent->areaMask = EnclosureAreaMask();
    }
    if (Dinosaur* dino = owner.dinosaur.Get()) {
        dino->CloseEyes();
        if (DinosaurUI* ui = dino->DinoUI()) ui->CloseHeartFollow();
    }
    ICage* cage = ICage::Of(enclosure.Get());
    if (agent && agent->isOnNavMesh()) {
        glm::vec3 origin = cage && cage->GoToPoint() ? cage->GoToPoint()->position() : owner.transform().position();
        // Without a cage the radius is 0, so the sampled point is the origin itself, here the
        // dinosaur's own position.
        float radius = cage ? cage->WanderRadius() : 0.0f;
        agent->SetDestination(RandomNavSphere(origin, radius, agent->areaMask));
    } else {
        owner.GoIdleInCage(enclosure.Get());
    }
}

glm::vec3 WanderInCage::RandomNavSphere(const glm::vec3& origin, float dist, int layermask) const {
    const glm::vec3 candidate = origin + engine::Random::InsideUnitSphere() * dist;
    // The search reaches twice the agent's height: a height of 1.5 looks 3 units around the point.
    const float reach = owner.agent ? owner.agent->height * 2.0f : 4.0f;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(candidate, hit, reach, layermask)) return hit.position;
    // No mesh near the sample: head for the landing point rather than for a
    // point that does not exist (the stroll then ends where it stands).
    if (engine::NavMesh::SamplePosition(origin, hit, reach, layermask)) return hit.position;
    return owner.transform().position();
}

void WanderInCage::Execute() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (agent && agent->isOnNavMesh() && ExtensionMethods::IsPathCompleted(*agent)) owner.GoIdleInCage(enclosure.Get());
}

}  // namespace game
