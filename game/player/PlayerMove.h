#pragma once
// PlayerMove: walks the keeper with the on-screen joystick, turns the body
// towards the way it goes, drives the walk and ride animations, and puts the
// keeper on a mount outside the park and off it inside (the ground under the
// keeper decides: "Floor" is the wild, "ParkFloor" the park).
//
// The keeper's position is remembered when the application loses focus and
// restored on the next start of the same level.
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Binding.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/SpecialDinosaurType.h"
#include "game/player/Stack.h"

namespace engine {
class FloatingJoystick;
}

namespace game {

class ISpecialMount;
class RidingDino;

class PlayerMove : public engine::Component {
public:
    static PlayerMove* Instance() { return instance_; }

    // Authored.
    float speed = 210.0f;         // world units per second at full deflection
    float angularSpeed = 210.0f;  // turning factor per second
    engine::Ref<engine::GameObject> dinosaurParent;
    engine::Ref<engine::Transform> characterMesh;  // the visible body
    engine::Ref<engine::Transform> mountPos;       // seat on the current mount
    float jumpHeight = 0.0f;                       // seat height above the mount's root
    engine::Ref<engine::GameObject> dinosaur;      // the current mount
    engine::Ref<engine::Animator> dinoAnim;
    engine::Ref<engine::Renderer> dinoRenderer;
    engine::Ref<engine::Animator> characterAnim;
    engine::Ref<engine::ParticleSystem> mountEffect;
    float dissolveTime = 3.0f;
    engine::Ref<engine::Renderer> fovCone;
    engine::CallbackList mountTutorialAction;
    engine::Ref<Stack> playerStack;

    // Taken at creation and on the first frame.
    float speedInit = 0.0f;
    engine::Ref<engine::FloatingJoystick> joystick;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Animator> anim;  // the keeper's on foot, the mount's while riding
    engine::Ref<engine::Transform> charTransf;
    int groundLayer = 0;  // mask of the "Floor" layer
    engine::Ref<engine::Material> dinoMaterial;
    glm::vec3 dinoInitScale{1.0f};

    // State.
    bool isMoving = false;
    bool riding = false;
    bool changingMount = false;
    bool changingRideToSpecialDino = false;
    int speedLevel = 0;
    float speedAmount = 0.0f;
    float lastMoveTime = 0.0f;
    SpecialDinosaurType currentRidingDinoType = SpecialDinosaurType::Velociraptor;

    SpecialDinosaurType CurrentRidingDinoType() const { return currentRidingDinoType; }
    engine::Transform* CharacterMesh() const { return characterMesh.Get(); }
    bool IsRidingLargeMount() const { return IsLargeMount(currentRidingDinoType); }

    void PlaceCharacter(glm::vec3 pos);
    // Puts the keeper at `pos` as it is (moving or not, scale and height kept).
    void MoveTo(glm::vec3 pos);
    void EnableMoving();
    void StopMoving();
    void StopCharacter(bool won);
    void SpeedUpgrade(float amount);
    void ResetUpgrades();
    void ChangeRidingDino(SpecialDinosaurType type);
    engine::Routine MountUnmount(bool ridingNow);
    // Takes a tamed special dinosaur as the new mount. It runs as a routine on
    // the dinosaur, which ends it if the dinosaur goes first.
    engine::Routine RideSpecialDino(ISpecialMount& special);
    // The special dinosaur being taken went away (destroyed or deactivated)
    // before the keeper sat on it: the keeper lands on foot and may move again.
    bool IsTakingSpecialMount(const engine::Component* special) const;
    void CancelSpecialRide();

    PlayerMove() = default;
    PlayerMove(const PlayerMove&) = default;
    // A world goes without lifecycle calls; the static hooks must not outlive us.
    ~PlayerMove() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    std::string TypeName() const override { return "PlayerMove"; }

    static constexpr float DeadZone = 0.1f;
    static constexpr float PlacementHeight = 1.0f;
    static constexpr float PlacementScale = 1.1f;
    static constexpr float HiddenScale = -0.1f;

private:
    glm::vec3 JoystickDirection() const;
    void ShowJoystick(bool show);
    void ResetJoystick();
    void Turn(const glm::vec3& dir, float dt);
    void TestGround();
    void TakeMount(RidingDino& mount);
    void FadeCone(float opacity);
    void TweenClip(float to, float duration);
    void OnPlaceCharacter(glm::vec3 pos) { PlaceCharacter(pos); }

    bool subscribed_ = false;
    engine::Ref<engine::Component> specialSource_;  // the dinosaur of the running special ride
    engine::Ref<engine::GameObject> oldMount_;      // the mount it replaces, on its way out
    engine::RoutineHandle mountRoutine_;  // the running MountUnmount
    static PlayerMove* instance_;
};

}  // namespace game
