#include "game/dinosaurs/DinosaurBrain.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/EscapeState.h"
#include "game/dinosaurs/FollowState.h"
#include "game/dinosaurs/ICage.h"
#include "game/dinosaurs/IdleState.h"
#include "game/dinosaurs/SleepState.h"
#include "game/dinosaurs/WanderInCage.h"
#include "game/dinosaurs/WanderState.h"
#include "game/player/PlayerMove.h"

namespace game {

// One set of makers serves all brains, built on the first call, so a maker put here changes
// GoFollow for every dinosaur.
DinosaurBrain::FriendlyStateMakers& DinosaurBrain::FriendlyStates() {
    static FriendlyStateMakers makers;
    return makers;
}

void DinosaurBrain::Awake() {
    playerLayer = engine::LayerMask::GetMask({"Player"});
    agent = GetComponent<engine::NavMeshAgent>();
    dinosaur = GetComponent<Dinosaur>();
    obstacle = GetComponent<engine::NavMeshObstacle>();
    habitatPos = transform().position();
    float scaling = 1.0f;
    if (dinosaur) {
        // The scaling factor is read just below, so the species' values must be copied by now,
        // even if the dinosaur has not done it yet.
        dinosaur->CopySpeciesData();
        scaling = dinosaur->scalingFactor;
    }
    // Only computed here; the caged branch of ChooseFirstState applies it. A scale of 2 with a
    // factor of 0.5 gives a caged scale of 1.
    localScaleStart = transform().localScale() * scaling;
    SetPatternPointsParent(patternPointsParent.Get());
    if (!isFriendlyDino) gameObject().SetLayer(Dinosaur::WildLayer);
}

// Replaces the old loop entirely, and a null parent leaves it empty. The points keep the order of
// the children, which is what PatternPoint indexes.
void DinosaurBrain::SetPatternPointsParent(engine::Transform* parent) {
    patternPointsParent = parent;
    patternPoints.clear();
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i) patternPoints.emplace_back(parent->GetChild(i));
}

void DinosaurBrain::OnEnable() { ChooseFirstState(); }

// Runs at every enabling, so switching the object off and on drops the current state and decides
// anew. A friendly dinosaur follows the keeper unless its layer is the caged one; a wild one
// wanders when on screen and idles otherwise.
void DinosaurBrain::ChooseFirstState() {
    if (isFriendlyDino && gameObject().layer() == cagedLayer) {
        if (transform().localScale() != localScaleStart) transform().SetLocalScale(localScaleStart);
        // An enclosure already recorded wins; the parents are searched only when there is none.
        if (dinosaur && !dinosaur->cagedEnclosure)
            if (auto* cage = gameObject().GetComponentInParent<ICage>(true)) dinosaur->cagedEnclosure = &cage->CageComponent();
        engine::Component* enclosure = dinosaur ? dinosaur->cagedEnclosure.Get() : nullptr;
        // Having no cage and having a cage without food end alike, in sleep.
        if (ICage* cage = ICage::Of(enclosure); cage && cage->HasFood())
            GoWanderInCage(enclosure);
        else
            GoSleep(enclosure);
    } else if (isFriendlyDino) {
        GoFollow();
    } else if (onScreen) {
        GoWander();
    } else {
        GoIdle();
    }
}

void DinosaurBrain::Start() {
    anim = dinosaur ? dinosaur->anim : engine::Ref<engine::Animator>();
    if (agent && dinosaur) agent->speed = dinosaur->speed;
    if (isFriendlyDino) {
        if (agent) agent->SetEnabled(true);
        return;
    }
    StartRoutine(CheckPatternPoints(FirstPatternCheckDelay));
    // A wild dinosaur without a loop never moves, flees or can be tamed.
    if (!patternPointsParent && dinosaur) dinosaur->isDead = true;
}

void DinosaurBrain::Update() {
    // A dead dinosaur gets neither state ticks nor keeper checks, and its moving flag is lowered
    // so the animation does not stay in a walk. Routines already started are not stopped here.
    if (!dinosaur || dinosaur->isDead) {
        if (anim) anim->SetBool("isMoving", false);
        return;
    }
    float velocity = agent ? glm::length(agent->velocity()) : 0.0f;
    isMoving = velocity > MovingThreshold;
    if (anim) {
        anim->SetBool("isMoving", isMoving);
        anim->SetFloat("velocity", velocity);
    }
    stateMachine.Update();
    if (debugTMP) debugTMP->text = StateName();

    if (isFriendlyDino) return;
    int found = engine::Physics::OverlapSphereNonAlloc(transform().position(), dinosaur->alertDistance,
                                                       overlapSphereColliders, playerLayer);
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = overlapSphereColliders[static_cast<size_t>(i)];
        if (!c || !c->CompareTag("Player")) continue;
        // isAlerted keeps a flight from being started again every frame while the keeper stays
        // near; canEngage holds alarms off during the cooldown.
        if (!isAlerted && canEngage) {
            // Recorded before Engage changes the state, so Keeper() already has an answer when no
            // PlayerMove exists.
            alarmedBy_ = &c->transform();
            Engage();
        }
    }
}

void DinosaurBrain::Engage() {
    if (!dinosaur || dinosaur->isDead) return;
    isAlerted = true;
    if (isFriendlyDino) return;
    if (stateMachine.Is<EscapeState>()) return;
    stateMachine.ChangeState(std::make_shared<EscapeState>(*this));
}

void DinosaurBrain::CooldownAfterEngage() { StartRoutine(Cooldown(EngageCooldown)); }

engine::Routine DinosaurBrain::Cooldown(float waitTime) {
    canEngage = false;
    co_await engine::Wait(waitTime);
    canEngage = true;
}

void DinosaurBrain::Restart() { GoFollow(); }

void DinosaurBrain::GoIdle() { stateMachine.ChangeState(std::make_shared<IdleState>(*this, false, nullptr)); }

void DinosaurBrain::GoIdleInCage(engine::Component* enclosure) {
    stateMachine.ChangeState(std::make_shared<IdleState>(*this, true, enclosure));
}

engine::Camera* DinosaurBrain::MainCamera() {
    if (engine::Camera* c = engine::Camera::main()) return c;
    if (!searchedForCamera_) {
        searchedForCamera_ = true;
        engine::GameObject* o = world().Find("Main Camera");
        namedCamera_ = o ? o->GetComponent<engine::Camera>() : nullptr;
    }
    return namedCamera_.Get();
}

void DinosaurBrain::GoWander() { stateMachine.ChangeState(std::make_shared<WanderState>(*this)); }

void DinosaurBrain::GoFollow() {
    auto& make = FriendlyStates().follow;
    stateMachine.ChangeState(make ? make(*this) : std::make_shared<FollowState>(*this));
}

void DinosaurBrain::GoWanderInCage(engine::Component* enclosure) {
    stateMachine.ChangeState(std::make_shared<WanderInCage>(*this, enclosure));
}

void DinosaurBrain::GoSleep(engine::Component*) { stateMachine.ChangeState(std::make_shared<SleepState>(*this)); }

// Covers a share of the remaining gap each frame. With a frame of 0.02 s and an acceleration of 5
// the share is 0.1, so a speed of 2 heading for 4 becomes 2.2. The cap at 1 keeps a long frame
// from overshooting the target.
void DinosaurBrain::BlendSpeed(float target) {
    if (!agent || !dinosaur) return;
    float k = std::min(1.0f, world().time().deltaTime * dinosaur->acceleration);
    agent->speed = agent->speed + (target - agent->speed) * k;
}

engine::Transform* DinosaurBrain::Keeper() const {
    if (PlayerMove* keeper = PlayerMove::Instance()) return &keeper->transform();
    return alarmedBy_.Get();
}

// The index must lie from 0 to PatternCount() - 1, so NoPoint may not be passed. A point that no
// longer exists yields the position the dinosaur had at Awake.
glm::vec3 DinosaurBrain::PatternPoint(int index) const {
    const auto& p = patternPoints[static_cast<size_t>(index)];
    return p ? p->position() : habitatPos;
}

std::string DinosaurBrain::StateName() const {
    IState* s = stateMachine.CurrentState();
    return s ? s->Name() : "";
}

// The weak pointer lets the state be dropped during the wait, in which case nothing is written.
// Distances are compared squared, which gives the same order without a root; on a tie the lower
// index stays, so squares of 25, 9 and 9 pick index 1.
engine::Routine DinosaurBrain::FindClosest(std::weak_ptr<WanderState> state, float delay) {
    co_await engine::Wait(delay);
    auto s = state.lock();
    if (!s || patternPoints.empty()) co_return;
    glm::vec3 here = transform().position();
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < PatternCount(); ++i) {
        glm::vec3 d = PatternPoint(i) - here;
        float sq = glm::dot(d, d);
        if (sq < bestDistance) {
            bestDistance = sq;
            best = i;
        }
    }
    s->destPoint = best;
}

// Stops at the first point with no mesh within PatternSampleDistance and returns it through the
// parameter, which is left untouched on success. Missing points are skipped, so an empty loop
// passes.
bool DinosaurBrain::IsPatternPointsAccessible(engine::Transform*& whichOneIsNot) {
    int mask = agent ? agent->areaMask : engine::NavMesh::AllAreas;
    for (const auto& point : patternPoints) {
        if (!point) continue;
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(point->position(), hit, PatternSampleDistance, mask)) {
            whichOneIsNot = point.Get();
            return false;
        }
    }
    // Reachable again: the loop may move freely.
    patternMemoryX = std::numeric_limits<float>::quiet_NaN();
    patternMemoryZ = std::numeric_limits<float>::quiet_NaN();
    return true;
}

// Each round tests the loop and, on failure, shifts it once and tests again. It ends when all
// points pass, or when the mesh gives no usable shift; in that second case the agent is not
// enabled here.
engine::Routine DinosaurBrain::CheckPatternPoints(float delay) {
    for (;;) {
        co_await engine::Wait(delay);
        // Retries come with a delay of 0, so this is what puts at least a frame between two
        // rounds.
        co_await engine::NextFrame();
        engine::Transform* failing = nullptr;
        if (IsPatternPointsAccessible(failing)) {
            if (agent) agent->SetEnabled(true);
            // Only idling is replaced, so a flight that began during the wait goes on.
            if (stateMachine.Is<IdleState>()) GoWander();
            co_return;
        }
        // Pull the failing point back along the mesh toward the dinosaur.
        int mask = agent ? agent->areaMask : engine::NavMesh::AllAreas;
        engine::NavMeshHit hit;
        if (!engine::NavMesh::Raycast(transform().position(), failing->position(), hit, mask)) co_return;
        // Leads from the failing point to where the ray was blocked, flattened to the ground. A
        // point at x 10 blocked at x 7 gives (-3, 0, 0), so the loop moves 3 along -x.
        glm::vec3 v = hit.position - failing->position();
        v.y = 0.0f;
        float length = glm::length(v);
        // Blocked right at the point: there is nowhere to move it.
        if (!(length > 0.0f) || !std::isfinite(length)) co_return;
        MovePatternPoints(v / length, length);
        engine::Transform* parent = failing->parent();
        if (parent) {
            // Read after the move, so the loop's new place on the axis it mainly moved along
            // becomes the limit for the next round.
            if (std::abs(v.x) > std::abs(v.z))
                patternMemoryX = parent->localPosition().x;
            else
                patternMemoryZ = parent->localPosition().z;
        }
        // And check again.
        delay = 0.0f;
    }
}

// Shifts the parent of the first point, so all points under it move together and the loop keeps
// its shape. The shift is in world space, while the remembered limits are local, hence the local
// position is read back afterwards.
void DinosaurBrain::MovePatternPoints(const glm::vec3& direction, float multiplier) {
    if (patternPoints.empty() || !patternPoints.front()) return;
    engine::Transform* parent = patternPoints.front()->parent();
    if (!parent) return;
    glm::vec3 shift = direction * multiplier;
    if (!std::isfinite(shift.x) || !std::isfinite(shift.y) || !std::isfinite(shift.z)) return;
    parent->SetPosition(parent->position() + shift);
    glm::vec3 local = parent->localPosition();
    // NaN means no limit is remembered. With a remembered x of 4, a shift ending at 5 is set back
    // to 4 and one ending at 3 stays. The z limit is consulted only while no x is remembered.
    if (!std::isnan(patternMemoryX)) {
        if (std::abs(local.x) > std::abs(patternMemoryX)) {
            local.x = patternMemoryX;
            parent->SetLocalPosition(local);
        }
    } else if (!std::isnan(patternMemoryZ) && std::abs(local.z) > std::abs(patternMemoryZ)) {
        local.z = patternMemoryZ;
        parent->SetLocalPosition(local);
    }
}

}  // namespace game
