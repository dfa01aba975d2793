#include "game/dinosaurs/Dinosaur.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/Constants.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurUI.h"
#include "game/dinosaurs/Respawner.h"
#include "game/player/PlayerMove.h"
#include "game/player/RidingDino.h"
#include "game/player/TeamManager.h"

namespace game {

engine::Event<Dinosaur&>& Dinosaur::OnDinosaurCatch() {
    static engine::Event<Dinosaur&> event;
    return event;
}

void Dinosaur::CopySpeciesData() {
    if (copied_) return;
    copied_ = true;
    const DinosaurData* d = baseData.Get();
    if (!d) {
        engine::Log::Error("Dinosaur: " + gameObject().name() + " has no species data (baseData)", &gameObject());
        return;
    }
    type = d->type;
    health = d->health;
    speed = d->speed;
    runSpeed = d->runSpeed;
    acceleration = d->acceleration;
    alertDistance = d->alertDistance;
    stopDstToPlayer = d->stopDstToPlayer;
    followerSpeed = d->followerSpeed;
    followerAngularSpeed = d->followerAngularSpeed;
    followerStoppingDistance = d->followerStoppingDistance;
    scalingFactor = d->scalingFactor;
    idleWaitTimeMax = d->idleWaitTimeMax;
    idleWaitTimeMin = d->idleWaitTimeMin;
    sprite = d->sprite;
}

namespace {

// Every dinosaur of the running world, wherever it is in the level.
nlohmann::json ReportAll() {
    nlohmann::json list = nlohmann::json::array();
    if (engine::World* w = engine::World::Current())
        for (Dinosaur* d : w->FindObjectsOfType<Dinosaur>(true)) list.push_back(d->Report());
    return list;
}

nlohmann::json Vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

nlohmann::json Dinosaur::Report() const {
    nlohmann::json j;
    j["name"] = gameObject().name();
    j["type"] = std::string(DinosaurTypeName(type));
    j["specialType"] = std::string(SpecialDinosaurTypeName(specialDinoType));
    j["layer"] = gameObject().layer();
    j["position"] = Vec(transform().position());
    j["habitatPos"] = Vec(brain ? brain->habitatPos : transform().position());
    j["state"] = brain ? brain->StateName() : "";
    j["health"] = health;
    j["currentHealth"] = currentHealth;
    j["targeted"] = targeted;
    j["noCage"] = UI && UI->noCageShowing;
    j["replenishing"] = replenishing;
    j["isDead"] = isDead;
    j["isTameable"] = isTameable;
    j["friendly"] = brain && brain->isFriendlyDino;
    j["onScreen"] = brain && brain->onScreen;
    return j;
}

engine::Animator* Dinosaur::MountAnimator() const {
    return anim ? anim.Get() : GetComponentInChildren<engine::Animator>(true);
}

void Dinosaur::Awake() {
    // On a mount the dinosaur only hands its seat over (RidingDino).
    if (GetComponent<RidingDino>()) {
        onMount_ = true;
        return;
    }
    engine::StateReport::Set("dinosaurs", ReportAll);
    anim = GetComponentInChildren<engine::Animator>(true);
    UI = GetComponentInChildren<DinosaurUI>(true);
    navMesh = GetComponent<engine::NavMeshAgent>();
    // A copy (a respawned dinosaur) must read the asset afresh.
    copied_ = false;
    CopySpeciesData();
    targeted = false;
    currentHealth = 0.0f;
    // A copy of a dinosaur being tamed must not take over its drain.
    replenishing = false;
    replenish = {};
    replenishStarted_ = false;
    if (UI) {
        UI->Initialize(health);
        UI->UpdateHealthBar(0.0f);
    }
    brain = GetComponent<DinosaurBrain>();
    respawner = GetComponent<Respawner>();
    characterController = GetComponent<engine::CharacterController>();
    if (eyes) {
        eyesLocalScale = eyes->transform().localScale();
        eyes->transform().SetLocalScale(glm::vec3(0.0f));
    }
    dinoMat = rend ? rend->material() : nullptr;
    SetFresnel(0.0f);
}

void Dinosaur::Start() {
    if (onMount_ || !UI) return;
    UI->OpenTargetCircle(false);
    UI->OpenHealthBar(false);
    UI->StartRoutine(UI->DelayCageIcon(false, UI->cageIconCloseDelay));
}

void Dinosaur::Update() {
    if (onMount_) return;
    if (!targeted) {
        SetFresnel(0.0f);
        return;
    }
    // A triangle wave between 0 and 1.
    float x = static_cast<float>(world().time().time) * flashTimeMultiplier;
    float phase = std::fmod(x, 2.0f);
    if (phase < 0.0f) phase += 2.0f;
    SetFresnel(phase <= 1.0f ? phase : 2.0f - phase);
}

void Dinosaur::SetFresnel(float value) {
    if (dinoMat) dinoMat->SetFloat(FresnelPower, value);
}

void Dinosaur::ShowEyes(float charm) {
    if (!eyes) return;
    float share = health > 0.0f ? charm / health : 1.0f;
    eyes->transform().SetLocalScale(glm::vec3(share * eyesLocalScale.x));
}

void Dinosaur::TakeDamage(float damage) {
    currentHealth = std::min(currentHealth + damage, health);
    ShowEyes(currentHealth);
    // Only a tameable one: a follower (revived, no longer dead) hit by a
    // stray charm must not be tamed a second time, with a second newcomer.
    if (currentHealth >= health && !isDead && isTameable) Die();
    if (UI) UI->UpdateHealthBar(currentHealth);
}

void Dinosaur::Die() {
    isDead = true;
    // A drain still running (charm that came from elsewhere than the keeper's
    // beam) would otherwise eat the charm of the tamed one once it is revived.
    StopReplenishing();
    if (UI && UI->healthAnimator) UI->healthAnimator->SetBool("isFinished", true);
    gameObject().SetLayer(TamedLayer);
    if (!isSpecialDino && respawner) {
        glm::vec3 home = brain ? brain->habitatPos : transform().position();
        respawner->InstantiateOnDie(home);
    }
    SetFresnel(0.0f);
    Tamed();
    if (!isSpecialDino) JoinKeeperTeam();
    if (UI) {
        UI->OpenTargetCircle(false);
        StartRoutine(UI->DelayOpenHealthBar(false, HealthBarCloseDelay));
    }
    targeted = false;
    if (isSpecialDino) MakeRidingDino();
}

// The tamed dinosaur joins the keeper's followers, which starts it following.
void Dinosaur::JoinKeeperTeam() {
    if (TeamManager* team = TeamManager::instance()) team->AddTeam(*this);
}

void Dinosaur::JoinTeam() {
    transform().SetEulerAngles(glm::vec3(0.0f));
    ResetTransform();
    if (brain) brain->Restart();
}

void Dinosaur::MarkTargeted() {
    if (UI) {
        UI->OpenTargetCircle(true);
        UI->OpenHealthBar(true);
        if (UI->noCageShowing) UI->OpenNoCageIcon(false);
    }
    targeted = true;
    StopReplenishing();
}

void Dinosaur::UnmarkTargeted() {
    if (UI) {
        UI->OpenTargetCircle(false);
        UI->OpenHealthBar(false);
    }
    targeted = false;
    // Still in sight but no longer charmed: its partial charm drains.
    if (!replenishing && currentHealth > 0.0f) StartReplenishing();
}

void Dinosaur::LoseSight() {
    // Asked every physics step while it stays out of the cone: each part
    // acts only when it changes something, so a steady step allocates nothing.
    if (UI) {
        UI->OpenTargetCircle(false);
        if (UI->noCageShowing) UI->OpenNoCageIcon(false);
    }
    targeted = false;
    if (!replenishing && currentHealth > 0.0f) StartReplenishing();
    else if (currentHealth <= 0.0f && UI) UI->OpenHealthBar(false);
}

void Dinosaur::ShowNoCageIcon() {
    if (UI && !UI->noCageShowing) UI->OpenNoCageIcon(true);
}

void Dinosaur::Tamed() {
    if (UI) {
        engine::Ref<DinosaurUI> ui = UI;
        Invoke(HeartBurstDelay, [ui] {
            if (ui) ui->HeartBurst();
        });
    }
    OnDinosaurCatch().Invoke(*this);
    SoundManager::StopAllSounds();
    SoundManager::PlaySound("tame");
    Vibration::VibratePeek();
    isTameable = false;
    if (tamingCollider) tamingCollider->SetEnabled(false);
    if (brain) brain->isFriendlyDino = true;
    if (navMesh) navMesh->obstacleAvoidanceType = engine::ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    ProgressTutorial();
    if (!isSpecialDino) Revive();
}

void Dinosaur::Revive() {
    isDead = false;
    if (characterController) characterController->SetEnabled(true);
    if (brain) {
        if (brain->agent) brain->agent->SetEnabled(!isDead);
        if (brain->obstacle) brain->obstacle->SetEnabled(isDead);
    }
}

void Dinosaur::MakeRidingDino() {
    CloseEyes();
    if (UI) UI->CloseHeartFollow();
    PlayerMove* keeper = PlayerMove::Instance();
    if (!keeper) {
        engine::Log::Error("Dinosaur: " + gameObject().name() + " was tamed as a mount but there is no keeper to ride it",
                           &gameObject());
        return;
    }
    // On the dinosaur: if it goes before the keeper sits on it, the ride goes too.
    StartRoutine(keeper->RideSpecialDino(*this));
}

void Dinosaur::StopMountAgent() {
    if (navMesh) navMesh->SetEnabled(false);
    if (brain && brain->agent) brain->agent->SetEnabled(false);
}

void Dinosaur::RemoveDinosaurBehaviour() {
    if (!gameObject().scene()) return;
    if (characterController) world().Destroy(characterController.Get());
    if (navMesh) world().Destroy(navMesh.Get());
    if (brain && brain->agent && brain->agent.Get() != navMesh.Get()) world().Destroy(brain->agent.Get());
    if (brain) world().Destroy(brain.Get());
    world().Destroy(this);
}

// Deactivated or destroyed while the keeper is jumping onto it: the ride
// routine ends with it, so the keeper must not stay frozen mid-air.
void Dinosaur::OnDisable() {
    if (PlayerMove* keeper = PlayerMove::Instance(); keeper && keeper->IsTakingSpecialMount(this))
        keeper->CancelSpecialRide();
}

void Dinosaur::CloseEyes() {
    if (!eyes) return;
    engine::Transform& t = eyes->transform();
    engine::Tweens::Kill(&t);
    engine::Tweens::Scale(t, glm::vec3(0.0f), EyesCloseTime).SetTarget(&t);
}

void Dinosaur::PlaySmokeFX() {
    if (smokeFX) smokeFX->Play();
}

void Dinosaur::OpenSleepingFX(bool onOff) {
    if (sleepingFX) sleepingFX->SetActive(onOff);
}

void Dinosaur::ProgressTutorial() {
    using engine::Preferences;
    if (Preferences::GetInt(Constants::IsFirstVisitorLeaved) == 1) return;
    if (Preferences::GetInt(Constants::IsTutorialDinoCaught) == 1 && Preferences::GetInt(Constants::IsTutorialDinoSaved) == 1)
        return;
    tutorialAction.Invoke();
    Preferences::SetInt(Constants::IsTutorialDinoCaught, 1);
    Preferences::Save();
}

void Dinosaur::ResetTransform() {
    // The object first: straightening the children under a still turned
    // parent would leave them turned by it afterwards.
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    if (engine::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr) {
        first->SetRotation(glm::quat(1, 0, 0, 0));
        if (first->childCount() > 0) first->GetChild(0)->SetRotation(glm::quat(1, 0, 0, 0));
    }
    if (anim) {
        anim->Rebind();
        anim->Update(0.0f);
    }
}

void Dinosaur::StartReplenishing() {
    if (!isTameable) return;
    replenish = StartRoutine(HealthReplenish());
    replenishStarted_ = true;
}

void Dinosaur::StopReplenishing() {
    if (!replenishStarted_) return;
    StopRoutine(replenish);
    replenishing = false;
}

engine::Routine Dinosaur::HealthReplenish() {
    if (replenishing) co_return;  // one drain at a time
    replenishing = true;
    SoundManager::StopAllSounds();
    // Every drain takes health / healthReplenishSpeed equal steps of t
    // seconds, whatever the charm it starts from.
    const bool drainable = health > 0.0f && healthReplenishSpeed > 0.0f;
    const float t = drainable ? healthReplenishSpeed / health : 0.0f;
    const float start = currentHealth;
    const float step = start * t;
    for (;;) {
        if (currentHealth <= 0.0f || !drainable) {
            currentHealth = 0.0f;
            replenishing = false;
            SetFresnel(0.0f);
            ShowEyes(0.0f);
            if (UI) {
                UI->UpdateHealthBar(0.0f);
                UI->OpenHealthBar(false);
            }
            co_return;
        }
        if (targeted || isDead) {
            replenishing = false;
            co_return;
        }
        // Float steps can leave a sliver above 0 after the last one; a
        // remainder under a thousandth of a step counts as drained.
        float next = currentHealth - step;
        if (next <= step * 1e-3f) next = 0.0f;
        currentHealth = next;
        if (eyes) eyes->transform().SetLocalScale(glm::vec3(ExtensionMethods::Map(currentHealth, 0.0f, health, 0.0f, eyesLocalScale.x)));
        if (UI) UI->UpdateHealthBar(currentHealth);
        co_await engine::Wait(t);
    }
}

}  // namespace game
