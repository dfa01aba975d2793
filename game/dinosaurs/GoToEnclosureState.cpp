#include "game/dinosaurs/GoToEnclosureState.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/SoundManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurUI.h"
#include "game/dinosaurs/ICage.h"
#include "game/player/Player.h"

namespace game {

namespace {
// Prefers the Player instance and falls back on the brain's own keeper, which may be null; Execute
// asks again while there is no target.
engine::Transform* KeeperOf(DinosaurBrain& owner) {
    if (Player* keeper = Player::Instance()) return &keeper->transform();
    return owner.Keeper();
}
}  // namespace

GoToEnclosureState::GoToEnclosureState(DinosaurBrain& owner, engine::Component* enclosure, bool shouldWait, float count)
    : owner(owner), enclosure(enclosure), shouldWait(shouldWait), count(count) {}

void GoToEnclosureState::Enter() {
    target = KeeperOf(owner);
    // IdleState looks at this layer: a friendly dinosaur pausing in an enclosure without it would
    // go back to following the keeper.
    owner.gameObject().SetLayer(Dinosaur::CagedLayer);
    // It belongs to the enclosure from the moment it is handed over.
    if (owner.dinosaur) owner.dinosaur->cagedEnclosure = enclosure;
    if (engine::NavMeshAgent* agent = owner.agent.Get()) {
        agent->radius = AgentRadius;
        agent->obstacleAvoidanceType = engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    }
}

void GoToEnclosureState::Execute() {
    engine::NavMeshAgent* agent = owner.agent.Get();
    if (jumping || !agent || !agent->enabled()) return;
    if (!target) target = KeeperOf(owner);
    if (target && agent->isOnNavMesh()) {
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(target->position(), hit, agent->height * 2.0f, engine::NavMesh::AllAreas))
            agent->SetDestination(hit.position);
    }
    if (ExtensionMethods::IsPathCompleted(*agent)) {
        // shouldWait turns count into seconds of delay before the jump; otherwise count is ignored
        // and the jump starts at once.
        agent->SetEnabled(false);
        JumpToCage(shouldWait, shouldWait ? count : 0.0f);
    }
}

void GoToEnclosureState::JumpToCage(bool wait, float seconds) {
    // Makes Execute return early from now on, so the jump starts once per state object; nothing
    // sets it back.
    jumping = true;
    const int n = engine::Random::Range(1, 3);
    randPos = engine::Random::InsideUnitCircle() * LandingSpread;
    ICage* cage = ICage::Of(enclosure.Get());
    // Without a cage or landing point, the dinosaur jumps to a spot around where it stands. The 2D
    // offset lies flat: its y goes to z, so (1.75, -0.7) moves the target 1.75 along x and -0.7
    // along z.
    glm::vec3 centre = cage && cage->GoToPoint() ? cage->GoToPoint()->position() : owner.transform().position();
    toPosition = centre + glm::vec3(randPos.x, 0.0f, randPos.y);
    if (engine::NavMeshAgent* agent = owner.agent.Get()) agent->SetEnabled(false);

    engine::Transform& body = owner.transform();
    const float scaling = owner.dinosaur ? owner.dinosaur->scalingFactor : 1.0f;
    // Growth runs outside the sequence and does not wait for it: with a delay of 2 seconds it is
    // finished after 1, and the jump takes place from 2 to 3. The factor multiplies the present
    // scale, so running it twice would grow the body twice.
    engine::Tweens::Scale(body, body.localScale() * scaling, JumpTime);

    // The landing callback captures the brain and the enclosure, not this state, so it does not
    // depend on the state still existing. The brain is a plain pointer and must outlive the jump.
    DinosaurBrain* brain = &owner;
    engine::Ref<engine::Component> into = enclosure;
    auto sequence = engine::Tweens::NewSequence();
    if (wait) sequence.AppendInterval(seconds);
    sequence.Append(engine::Tweens::Jump(body, toPosition, JumpHeight, 1, JumpTime));
    sequence.SetTarget(&body)
        .OnStart([n] { SoundManager::PlaySound("dino_jump_" + std::to_string(n)); })
        .OnComplete([brain, into] { LandInEnclosure(*brain, into.Get()); });
}

// Covers a state replaced mid-jump, when the agent is still off.
void GoToEnclosureState::Exit() {
    if (engine::NavMeshAgent* agent = owner.agent.Get()) agent->SetEnabled(true);
}

void LandInEnclosure(DinosaurBrain& brain, engine::Component* enclosure) {
    if (engine::NavMeshAgent* agent = brain.agent.Get()) {
        agent->SetEnabled(true);
        agent->Warp(brain.transform().position());
    }
    Dinosaur* dino = brain.dinosaur.Get();
    if (dino) dino->PlaySmokeFX();
    ICage* cage = ICage::Of(enclosure);
    if (!cage) return;
    // Held at the cage's limit rather than wrapping round.
    cage->SetCatchedDinosaurCount(std::min(cage->CatchedDinosaurCount(), ICage::MaxCatchedDinosaurCount - 1) + 1);
    if (dino) dino->cagedEnclosure = enclosure;
    if (cage->VisuallyShownDinoCount() < cage->CatchedDinosaurCount()) {
        // Surplus: it counts, but stays in the scene hidden and inactive.
        if (dino) {
            dino->CloseEyes();
            if (DinosaurUI* ui = dino->DinoUI()) ui->CloseHeartFollow();
            if (engine::Renderer* body = dino->Rend()) body->gameObject().SetActive(false);
        }
        if (engine::NavMeshAgent* agent = brain.agent.Get()) agent->SetEnabled(false);
        brain.SetEnabled(false);
    } else {
        const bool tutorialOver = engine::Preferences::GetInt(PreferenceKeys::TutorialProgressStep, 0) == -1;
        if (tutorialOver && !cage->HasFood())
            brain.GoSleep(enclosure);
        else
            brain.GoWanderInCage(enclosure);
    }
    // Surplus landings count toward the next level too.
    cage->CheckLevel();
}

}  // namespace game
