#pragma once
// Dinosaur: one animal of a park level, wild, tamed, caged or a special
// (alpha) one waiting at its lair. It holds the species' values, counts the
// charm received toward taming (`currentHealth` from 0 up to `health`; the
// names stay those of a fight, but nothing in the game ever hurts an animal),
// shows the charm in its eyes and its bar, flashes while the keeper charms it,
// drains back to no charm when left alone, and carries out taming.
//
// Its companions on the same object: the brain (DinosaurBrain), the
// respawner, a navigation agent and obstacle and a character collider; among
// its children the model's animator and the overhead interface (DinosaurUI).
// The component order matters: the dinosaur comes first, then the agent,
// then the brain, so each finds the others ready when it is created.
//
// (Its Refs to them are copied with the dinosaur, so their headers come along.)
//
// Layers tell the keeper's search what a dinosaur is: 3 wild (the only one
// it sees), 0 respawning, 9 caged or on the way in, 13 tamed.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Binding.h"
#include "engine/event/Event.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/DinosaurType.h"
#include "game/core/SpecialDinosaurType.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/dinosaurs/DinosaurUI.h"
#include "game/dinosaurs/Respawner.h"
#include "game/player/ICharmTarget.h"
#include "game/player/ISpecialMount.h"

namespace game {

class Dinosaur : public engine::Component, public ICharmTarget, public ISpecialMount {
public:
    static constexpr int WildLayer = 3;
    static constexpr int RespawningLayer = 0;
    static constexpr int CagedLayer = 9;
    static constexpr int TamedLayer = 13;
    static constexpr const char* FresnelPower = "_FresnelPower";
    static constexpr float EyesCloseTime = 1.5f;
    static constexpr float HeartBurstDelay = 0.25f;
    static constexpr float HealthBarCloseDelay = 1.0f;

    // Raised with every dinosaur that is tamed.
    static engine::Event<Dinosaur&>& OnDinosaurCatch();

    // Authored.
    engine::Ref<DinosaurData> baseData;
    bool isSpecialDino = false;
    engine::CallbackList tutorialAction;
    engine::Ref<engine::Collider> tamingCollider;
    float healthReplenishSpeed = 1.0f;
    engine::Ref<engine::ParticleSystem> smokeFX;
    engine::Ref<engine::GameObject> eyes;
    engine::Ref<engine::Renderer> rend;
    float flashTimeMultiplier = 3.0f;
    float jumpHeight = 0.0f;
    engine::Ref<engine::Transform> mountPos;
    SpecialDinosaurType specialDinoType = SpecialDinosaurType::None;
    engine::Ref<engine::GameObject> sleepingFX;

    // Found at creation.
    engine::Ref<DinosaurBrain> brain;
    engine::Ref<Respawner> respawner;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Animator> anim;
    engine::Ref<DinosaurUI> UI;
    engine::Ref<engine::NavMeshAgent> navMesh;
    engine::Material* dinoMat = nullptr;  // the body's own material instance
    glm::vec3 eyesLocalScale{1.0f};

    // The species' values, copied from baseData at creation.
    DinosaurType type = DinosaurType::Brachiosaurus;
    float health = 0.0f;
    float speed = 0.0f;
    float runSpeed = 0.0f;
    float acceleration = 0.0f;
    float alertDistance = 0.0f;
    float stopDstToPlayer = 0.0f;
    float followerSpeed = 0.0f;
    float followerAngularSpeed = 0.0f;
    float followerStoppingDistance = 0.0f;
    float scalingFactor = 1.0f;
    float idleWaitTimeMin = 1.0f;
    float idleWaitTimeMax = 3.0f;
    std::string sprite;

    // State.
    bool isTameable = true;
    bool isDead = false;
    float currentHealth = 0.0f;
    bool replenishing = false;
    bool targeted = false;
    engine::RoutineHandle replenish;
    // The enclosure it lives in (an Enclosure of the park), or none.
    engine::Ref<engine::Component> cagedEnclosure;

    // The keeper's operations.
    void TakeDamage(float damage) override;
    engine::GameObject& CharmObject() override { return gameObject(); }
    DinosaurType CharmType() const override { return type; }
    float CurrentHealth() const override { return currentHealth; }
    float Health() const override { return health; }
    void MarkTargeted() override;
    void UnmarkTargeted() override;
    void LoseSight() override;
    void ShowNoCageIcon() override;
    void JoinTeam() override;
    void StartReplenishing();
    void StopReplenishing();
    void ResetTransform();

    void Tamed();
    void Revive();
    void MakeRidingDino();
    void CloseEyes();
    void PlaySmokeFX();
    void OpenSleepingFX(bool onOff);
    void ProgressTutorial();
    engine::Routine HealthReplenish();

    // Accessors.
    bool IsTameable() const { return isTameable; }
    void IsTameable(bool value) { isTameable = value; }
    bool IsDead() const override { return isDead; }
    void IsDead(bool value) { isDead = value; }
    bool IsTargeted() const { return targeted; }
    void SetTargeted(bool value) { targeted = value; }
    float JumpHeight() const { return jumpHeight; }
    void JumpHeight(float value) { jumpHeight = value; }
    engine::Transform* MountPos() const { return mountPos.Get(); }
    void MountPos(engine::Transform* value) { mountPos = value; }
    engine::Component* CagedEnclosure() const { return cagedEnclosure.Get(); }
    void CagedEnclosure(engine::Component* value) { cagedEnclosure = value; }
    DinosaurBrain* Brain() const { return brain.Get(); }
    engine::CharacterController* CharacterController() const { return characterController.Get(); }
    DinosaurData* BaseData() const { return baseData.Get(); }
    DinosaurUI* DinoUI() const { return UI.Get(); }
    engine::Renderer* Rend() const { return rend.Get(); }
    SpecialDinosaurType SpecialDinoType() const { return specialDinoType; }
    bool IsSpecialDino() const override { return isSpecialDino; }
    DinosaurType Type() const { return type; }

    // What a mount made from this dinosaur keeps (RidingDino).
    float MountJumpHeight() const override { return jumpHeight; }
    engine::Transform* MountSeat() const override { return mountPos.Get(); }
    engine::Animator* MountAnimator() const override;
    engine::Renderer* MountRenderer() const override { return rend.Get(); }
    // What the keeper takes when this special dinosaur becomes its mount.
    engine::Component& MountComponent() override { return *this; }
    engine::GameObject& MountObject() override { return gameObject(); }
    SpecialDinosaurType MountSpecialType() const override { return specialDinoType; }
    void StopMountAgent() override;
    void RemoveDinosaurBehaviour() override;

    // This dinosaur as the state dump shows it.
    nlohmann::json Report() const;

    // Copies the species' values from baseData (once; the brain may ask first).
    void CopySpeciesData();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Dinosaur"; }

private:
    void Die();
    void JoinKeeperTeam();
    void ShowEyes(float charm);
    void SetFresnel(float value);

    bool copied_ = false;
    bool onMount_ = false;
    bool replenishStarted_ = false;
};

}  // namespace game
