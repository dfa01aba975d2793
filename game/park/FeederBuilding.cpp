/*
 * Produces meat into the building's own stack and hands it out one piece at a time to the player
 * or to a worker sent here. Production starts after a delay and runs on the fixed step, limited by
 * a cooldown and the room in the stack. Upgrade events, heard while the building is enabled, add
 * workers, shorten the cooldown and raise the capacity.
 */
#include "game/park/FeederBuilding.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/Constants.h"
#include "game/core/Vibration.h"
#include "game/player/Drop.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/park/FeedWorker.h"
#include "game/park/FeederBuildingUpgradeEvents.h"
#include "game/park/FeederManager.h"

namespace game {

namespace {
void JumpIn(engine::GameObject* piece) {
    if (auto* drop = piece->GetComponent<Drop>()) drop->JumpToLocalZero(false);
}
}  // namespace

void FeederBuilding::Awake() { feederStack = GetComponent<Stack>(); }

void FeederBuilding::OnEnable() {
    Subscribe();
    // Reset on each enable, so a building switched off and on again waits out StartDelay before
    // producing.
    shouldStart = false;
    StartRoutine(StartProduction());
}

engine::Routine FeederBuilding::StartProduction() {
    co_await engine::Wait(StartDelay);
    shouldStart = true;
}

void FeederBuilding::OnDisable() { Unsubscribe(); }

void FeederBuilding::Subscribe() {
    // The flag keeps each handler registered once; a second registration would apply an upgrade
    // twice.
    if (subscribed_) return;
    subscribed_ = true;
    FeederUpgradeEvents::OnHireWorkerUpgrade.Add(this, &FeederBuilding::InstantiateWorker);
    FeederUpgradeEvents::OnFoodProductionUpgrade.Add(this, &FeederBuilding::CooldownDecrease);
    FeederUpgradeEvents::OnFoodCapacityUpgrade.Add(this, &FeederBuilding::CapacityUpgrade);
}

void FeederBuilding::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    FeederUpgradeEvents::OnHireWorkerUpgrade.Remove(this, &FeederBuilding::InstantiateWorker);
    FeederUpgradeEvents::OnFoodProductionUpgrade.Remove(this, &FeederBuilding::CooldownDecrease);
    FeederUpgradeEvents::OnFoodCapacityUpgrade.Remove(this, &FeederBuilding::CapacityUpgrade);
}

void FeederBuilding::Start() {
    if (Player* player = Player::Instance()) playerStack = player->playerStack;
    // Also covers a Player that exists but has no stack set.
    if (!playerStack)
        if (PlayerMove* move = PlayerMove::Instance()) playerStack = move->playerStack;
    if (FeederManager* manager = FeederManager::Instance())
        manager->AddFeeder(this);
    else
        engine::Log::Error(gameObject().Path() + ": the level has no FeederManager; workers will not fetch meat here",
                           this);
}

void FeederBuilding::FixedUpdate() {
    if (shouldStart) CreateMeat();
}

void FeederBuilding::CreateMeat() {
    if (!feederStack || !meatObject) return;
    const float now = engine::Time::time();
    // Despite its name, lastCreateTime holds the earliest time for the next piece: created at 10 s
    // with a cooldown of 2, it becomes 12. A full stack does not move it, so once that time has
    // passed, freed room is filled on the next fixed step.
    if (now < lastCreateTime || !feederStack->CanAddStack(1)) return;
    lastCreateTime = now + createCooldown;
    engine::GameObject* piece = world().Instantiate(*meatObject, transform().position(), transform().rotation());
    feederStack->AddToStack(piece);
    // The jump aims at a local origin, so it starts after the piece has joined the stack.
    JumpIn(piece);
}

void FeederBuilding::GiveMeatToPlayer() {
    // The player must stand still to be served; without a PlayerMove this condition is skipped.
    const PlayerMove* move = PlayerMove::Instance();
    if ((move && move->isMoving) || !feederStack || feederStack->IsEmpty() || !playerStack ||
        !playerStack->CanAddStack(1))
        return;
    const float now = engine::Time::time();
    if (now < lastGiveTime) return;
    // This is again the next allowed time, and it is shared with GiveMeatToWorker, so serving one
    // also holds back the other.
    lastGiveTime = now + PlayerGiveInterval;
    // Takes the last piece. Room in the receiving stack was checked beforehand, so a removed piece
    // has somewhere to go.
    engine::GameObject* piece = feederStack->RemoveFromStack(feederStack->Count() - 1);
    if (!piece) return;
    playerStack->AddToStack(piece);
    Vibration::VibratePop();
    JumpIn(piece);
    // The preference outlasts the session, so the tutorial action runs for the first piece ever
    // received and not once per level.
    if (engine::Preferences::GetInt(Constants::FirstTimePlayerGetsFood, 0) == 0) {
        tutorialAction.Invoke();
        engine::Preferences::SetInt(Constants::FirstTimePlayerGetsFood, 1);
    }
}

void FeederBuilding::GiveMeatToWorker(FeedWorker& worker) {
    // The destination is compared, not the state, so a worker merely passing through gets nothing,
    // while one already set to Waiting by its first piece goes on loading until it picks a new
    // target.
    if (!feederStack || feederStack->IsEmpty() || !aiTargetPoint || worker.currentDestination.Get() != aiTargetPoint.Get())
        return;
    Stack* ws = worker.workerStack.Get();
    if (!ws || !ws->CanAddStack(1)) return;
    const float now = engine::Time::time();
    if (now < lastGiveTime) return;
    lastGiveTime = now + WorkerGiveInterval;
    engine::GameObject* piece = feederStack->RemoveFromStack(feederStack->Count() - 1);
    if (!piece) return;
    ws->AddToStack(piece);
    JumpIn(piece);
    // Lets the next Decide send the worker off with what it carries, even if its stack still has
    // room.
    worker.state = FeedWorker::WorkerState::Waiting;
}

// The hire event reaches every building listening, but one hire is one
// worker: the station names its own building while it raises the event, and
// the other buildings let it pass. (With no building named, all hire.)
void FeederBuilding::InstantiateWorker(float amount) {
    if (!workerTemplate) {
        engine::Log::Error(gameObject().Path() + ": no workerTemplate to hire from", this);
        return;
    }
    if (FeederUpgradeEvents::hireAt && FeederUpgradeEvents::hireAt != this) return;
    const glm::vec3 at = workerInstantiatePoint ? workerInstantiatePoint->position() : transform().position();
    // A fractional amount rounds up: 2.5 gives three workers. Zero or less gives none.
    for (int i = 0; static_cast<float>(i) < amount; ++i) {
        engine::GameObject* worker = world().Instantiate(*workerTemplate, at, glm::quat(1, 0, 0, 0));
        worker->transform().SetParent(&transform(), true);
    }
}

// The amount is in seconds, not a factor: 3 less 0.5 leaves 2.5. A wait already under way keeps
// its old end, and the new value counts from the next piece.
void FeederBuilding::CooldownDecrease(float amount) { createCooldown -= amount; }

void FeederBuilding::CapacityUpgrade(float amount) {
    // The cast drops the fraction, so 2.9 raises the capacity by 2.
    if (feederStack) feederStack->Upgrade(static_cast<int>(amount));
}

nlohmann::json FeederBuilding::Report() const {
    return {{"count", Count()}, {"allowed", Allowed()}, {"createCooldown", createCooldown}};
}

}  // namespace game
