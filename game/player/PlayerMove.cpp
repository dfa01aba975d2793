#include "game/player/PlayerMove.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/content/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderTweens.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFOV.h"
#include "game/player/TeamManager.h"
#include "game/player/UpgradeEvents.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/Vibration.h"
#include "game/player/FollowObject.h"
#include "game/player/ISpecialMount.h"
#include "game/player/RidingDino.h"

namespace game {

PlayerMove* PlayerMove::instance_ = nullptr;

namespace {
constexpr float ChangeTime = 1.0f;
constexpr float MountSettleTime = 0.5f;
constexpr float ConeOpacityOnFoot = 0.0f;
constexpr float ConeOpacityRiding = 0.5f;
constexpr float SeatLift = 0.5f;  // extra height of the body when jumping across mounts
const glm::quat Identity{1.0f, 0.0f, 0.0f, 0.0f};

const char* MountName(const engine::Ref<engine::GameObject>& mount) { return mount ? mount->name().c_str() : ""; }
}  // namespace

void PlayerMove::Awake() {
    speedInit = speed;
    const int level = PlayerData::CurrentLevel();
    currentRidingDinoType = static_cast<SpecialDinosaurType>(
        engine::Preferences::GetInt(PreferenceKeys::RidingDinoIndex(level), PreferenceKeys::RidingDinoIndexDefault));
    if (currentRidingDinoType != SpecialDinosaurType::None) ChangeRidingDino(currentRidingDinoType);
    speedLevel = 0;
    speedAmount = 0.0f;
    instance_ = this;

    // Children may not count as active yet while the keeper itself wakes.
    anim = GetComponentInChildren<engine::Animator>(true);
    if (transform().childCount() > 0) charTransf = transform().GetChild(0);
    controller = GetComponent<engine::CharacterController>();
    int floor = engine::Layers::NameToLayer("Floor");
    if (floor < 0)
        engine::Log::Error("PlayerMove: there is no \"Floor\" layer; the keeper cannot tell park from wild", &gameObject());
    groundLayer = floor < 0 ? 0 : (1 << floor);
    if (dinoRenderer) dinoMaterial = dinoRenderer->material();
    if (dinosaur) dinoInitScale = dinosaur->transform().localScale();

    // Level loading places the keeper whether or not it may move right now,
    // so this one listens for the whole life of the keeper. So does the speed
    // upgrade: the upgrade house replays a level's bought speed right after
    // the level loads, while the keeper still waits for the first touch.
    LevelManager::OnPlaceCharacter().Add(this, &PlayerMove::OnPlaceCharacter);
    UpgradeEvents::OnSpeedUpgrade.Add(this, &PlayerMove::SpeedUpgrade);

    engine::StateReport::Set("keeper", [this] {
        nlohmann::json j;
        glm::vec3 p = transform().position();
        j["position"] = {p.x, p.y, p.z};
        j["riding"] = riding;
        j["mount"] = MountName(dinosaur);
        j["mountType"] = static_cast<int>(currentRidingDinoType);
        j["moving"] = isMoving;
        j["speed"] = speed;
        j["stack"] = {{"count", playerStack ? playerStack->Count() : 0},
                      {"capacity", playerStack ? playerStack->maxAllowedStackCount : 0}};
        if (FollowObject* rig = FollowObject::instance) j["camera"] = rig->Report();
        if (auto* fov = GetComponent<PlayerFOV>()) j["fov"] = fov->Report();
        if (auto* player = GetComponent<Player>()) j["attack"] = player->Report();
        // The values the upgrade house raises, side by side.
        if (auto* team = TeamManager::instance()) j["teamMax"] = team->maxTeamNumber;
        if (auto* player = GetComponent<Player>()) j["damage"] = player->attackDamage;
        if (auto* fov = GetComponent<PlayerFOV>()) j["viewRadius"] = fov->viewRadius;
        j["stackCapacity"] = playerStack ? playerStack->maxAllowedStackCount : 0;
        return j;
    });
}

void PlayerMove::OnEnable() {
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelStart.Add(this, &PlayerMove::EnableMoving);
        bus->OnLevelDone.Add(this, &PlayerMove::StopCharacter);
        subscribed_ = true;
    }
}

void PlayerMove::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelStart.Remove(this, &PlayerMove::EnableMoving);
        bus->OnLevelDone.Remove(this, &PlayerMove::StopCharacter);
    }
}

PlayerMove::~PlayerMove() { OnDestroy(); }

void PlayerMove::OnDestroy() {
    LevelManager::OnPlaceCharacter().Remove(this, &PlayerMove::OnPlaceCharacter);
    UpgradeEvents::OnSpeedUpgrade.Remove(this, &PlayerMove::SpeedUpgrade);
    if (instance_ == this) {
        instance_ = nullptr;
        engine::StateReport::Remove("keeper");
    }
}

void PlayerMove::Start() {
    // The bus may have been created after this component was enabled.
    if (!subscribed_ && isActiveAndEnabled()) OnEnable();
    if (!joystick) joystick = world().FindObjectOfType<engine::FloatingJoystick>(true);
    if (!playerStack) playerStack = GetComponentInChildren<Stack>(true);
    const int level = PlayerData::CurrentLevel();
    if (level == -1) return;
    if (engine::Preferences::GetInt(PreferenceKeys::PositionSaved(level), 0) != 1) return;
    const float x = engine::Preferences::GetFloat(PreferenceKeys::LastX, 0.0f);
    const float z = engine::Preferences::GetFloat(PreferenceKeys::LastZ, 0.0f);
    if (std::isfinite(x) && std::isfinite(z)) {
        PlaceCharacter({x, PlacementHeight, z});
        return;
    }
    // A position that is no place at all would take the keeper and the
    // camera with it: the level's start is used instead.
    engine::Log::Error("The saved keeper position (" + std::to_string(x) + ", " + std::to_string(z) +
                           ") is not a place in the park; the keeper starts at the level's start",
                       this);
    if (auto* levels = world().FindObjectOfType<LevelManager>(); levels && levels->CurrentLevel())
        if (auto* start = levels->CurrentLevel()->GetComponent<Level>(); start && start->levelStartPos)
            PlaceCharacter(start->levelStartPos->transform().position());
}

void PlayerMove::OnApplicationFocus(bool focused) {
    if (focused) return;
    const int level = PlayerData::CurrentLevel();
    glm::vec3 p = transform().position();
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;  // never stored: it would be refused at the next start
    engine::Preferences::SetInt(PreferenceKeys::PositionSaved(level), 1);
    engine::Preferences::SetFloat(PreferenceKeys::LastX, p.x);
    engine::Preferences::SetFloat(PreferenceKeys::LastZ, p.z);
}

void PlayerMove::PlaceCharacter(glm::vec3 pos) {
    SetEnabled(true);
    transform().SetLocalScale(glm::vec3(PlacementScale));
    if (controller) controller->SetEnabled(false);
    transform().SetPosition({pos.x, PlacementHeight, pos.z});
    if (controller) controller->SetEnabled(true);
}

void PlayerMove::MoveTo(glm::vec3 pos) {
    const bool on = controller && controller->enabled();
    if (on) controller->SetEnabled(false);
    transform().SetPosition(pos);
    if (on) controller->SetEnabled(true);
}

void PlayerMove::EnableMoving() {
    SetEnabled(true);
    if (controller) controller->SetEnabled(true);
    ShowJoystick(true);
}

void PlayerMove::StopMoving() {
    ShowJoystick(false);
    if (anim) {
        anim->SetFloat("velocity", 0.0f);
        anim->SetBool("isMoving", false);
    }
    ResetJoystick();
    isMoving = false;  // the stick is back in the middle
    SetEnabled(false);
}

void PlayerMove::StopCharacter(bool /*won*/) {
    if (anim) anim->SetBool("isMoving", false);
    ResetJoystick();
    isMoving = false;
    SetEnabled(false);
}

glm::vec3 PlayerMove::JoystickDirection() const {
    return joystick && joystick->isActiveAndEnabled() ? joystick->GroundDirection() : glm::vec3(0.0f);
}

void PlayerMove::ShowJoystick(bool show) {
    if (joystick) joystick->SetVisible(show);
}

void PlayerMove::ResetJoystick() {
    if (joystick) joystick->Reset();
}

void PlayerMove::SpeedUpgrade(float amount) {
    speedAmount = amount;
    speedLevel += 1;
    speed += amount;
}

// The level's upgrade house replays its bought speed levels after this, so the
// count starts again from 0 (the followers' speed bonus follows the levels
// bought on this level, not one more per level start).
void PlayerMove::ResetUpgrades() {
    speed = speedInit;
    speedLevel = 0;
}

void PlayerMove::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    const glm::vec3 dir = JoystickDirection();
    const float length = glm::length(dir);
    isMoving = length > DeadZone;

    if (characterAnim) {
        characterAnim->SetBool("isCarrying", playerStack && !playerStack->IsEmpty());
        characterAnim->SetFloat("velocity", length);
    }
    if (dinosaur && dinosaur->activeSelf() && dinoAnim) {
        dinoAnim->SetFloat("velocity", length);
        dinoAnim->SetBool("isMoving", length > DeadZone);
    }
    if (isMoving) {
        lastMoveTime = engine::Time::time();
        Turn(dir, dt);
    }
    if (controller && controller->isActiveAndEnabled()) controller->SimpleMove(speed * dir);
    TestGround();
}

void PlayerMove::Turn(const glm::vec3& dir, float dt) {
    const float heading = std::atan2(dir.x, dir.z);
    const glm::quat target = glm::angleAxis(heading, glm::vec3(0, 1, 0));
    const glm::quat from = charTransf ? charTransf->rotation() : transform().rotation();
    const glm::quat turned = glm::slerp(from, target, std::min(1.0f, angularSpeed * dt));
    // The mount first: while riding the body sits on it.
    if (dinosaur) dinosaur->transform().SetRotation(turned);
    if (characterMesh) characterMesh->SetRotation(turned);
}

void PlayerMove::TestGround() {
    if (!controller) return;
    // The capsule grows with the keeper's scale, so the ray does too.
    const float halfHeight = controller->height * std::abs(transform().lossyScale().y) * 0.5f;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform().position(), {0, -1, 0}, hit, halfHeight + 0.1f, groundLayer,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    // Deactivating the keeper stops its routines: a transition cut short that
    // way must not block every later one.
    if (changingMount && !mountRoutine_.IsRunning()) changingMount = false;
    if (changingMount || changingRideToSpecialDino) return;
    engine::GameObject* ground = hit.gameObject();
    if (!ground) return;
    if (ground->CompareTag("ParkFloor") && riding)
        mountRoutine_ = StartRoutine(MountUnmount(true));
    else if (ground->CompareTag("Floor") && !riding)
        mountRoutine_ = StartRoutine(MountUnmount(false));
}

void PlayerMove::FadeCone(float opacity) {
    if (fovCone) engine::RenderTweens::MaterialFade(*fovCone->material(), opacity, ChangeTime);
}

void PlayerMove::TweenClip(float to, float duration) {
    if (dinoMaterial && dinoMaterial->HasProperty("_Clip"))
        engine::RenderTweens::MaterialFloat(*dinoMaterial, "_Clip", to, duration);
}

engine::Routine PlayerMove::MountUnmount(bool ridingNow) {
    changingMount = true;
    riding = !ridingNow;
    engine::Transform* body = characterMesh.Get();
    engine::Transform* mount = dinosaur ? &dinosaur->transform() : nullptr;
    BusSystem* bus = BusSystem::Bus();

    if (ridingNow) {
        if (bus) bus->ChangeZoomOffset(PlayerCameraState::OnFoot);
        if (body) body->SetParent(&transform(), true);
        FadeCone(ConeOpacityOnFoot);
        anim = characterAnim;
        if (anim) {
            anim->SetBool("isSitting", false);
            anim->SetTrigger("Jump");
        }
        if (mount) {
            glm::vec3 s = mount->localScale();
            engine::Tweens::Scale(*mount, {s.x, HiddenScale, s.z}, ChangeTime);
            engine::Tweens::LocalMoveY(*mount, HiddenScale, MountSettleTime);
        }
        if (body) engine::Tweens::LocalMove(*body, glm::vec3(0.0f), ChangeTime);
        TweenClip(1.0f, ChangeTime);

        co_await engine::Wait(ChangeTime);
        if (dinosaur) dinosaur->SetActive(false);
        Vibration::VibratePeek();
        if (characterMesh) {
            engine::Tweens::Kill(characterMesh.Get());
            characterMesh->SetLocalPosition(glm::vec3(0.0f));
        }
    } else {
        if (bus)
            bus->ChangeZoomOffset(IsRidingLargeMount() ? PlayerCameraState::LargeMount : PlayerCameraState::SmallMount);
        if (playerStack) playerStack->DestroyTheStack();
        FadeCone(ConeOpacityRiding);
        if (dinosaur) dinosaur->SetActive(true);
        if (anim) {
            anim->SetTrigger("Jump");
            anim->SetBool("isSitting", true);
        }
        anim = dinoAnim;
        if (mount) {
            glm::vec3 s = mount->localScale();
            engine::Tweens::Scale(*mount, {s.x, 1.0f, s.z}, ChangeTime);
            if (!changingRideToSpecialDino) {
                engine::Ref<engine::ParticleSystem> effect = mountEffect;
                engine::Tweens::LocalMoveY(*mount, 0.0f, MountSettleTime).OnComplete([effect] {
                    if (effect) effect->Play();
                    Vibration::VibratePeek();
                });
            }
        }
        if (body) engine::Tweens::LocalMoveY(*body, body->position().y + jumpHeight, ChangeTime);
        TweenClip(0.0f, dissolveTime);

        co_await engine::Wait(ChangeTime);
        if (characterMesh) {
            // Land exactly where the jump ends before changing parents, or its
            // last step would be applied in the seat's space.
            engine::Tweens::Kill(characterMesh.Get(), true);
            engine::Transform* seat = mountPos ? mountPos.Get() : (dinosaur ? &dinosaur->transform() : nullptr);
            if (seat) characterMesh->SetParent(seat, true);
        }
    }
    changingMount = false;
}

void PlayerMove::TakeMount(RidingDino& mount) {
    mount.Prepare();
    dinosaur = &mount.gameObject();
    dinoInitScale = mount.initScale;
    jumpHeight = mount.jumpHeight;
    mountPos = mount.mountPos;
    dinoAnim = mount.anim;
    dinoRenderer = mount.rend;
    dinoMaterial = dinoRenderer ? dinoRenderer->material() : nullptr;
}

void PlayerMove::ChangeRidingDino(SpecialDinosaurType type) {
    RidingDino* match = nullptr;
    if (dinosaurParent)
        for (auto& child : dinosaurParent->children())
            if (auto* rd = child->GetComponent<RidingDino>(); rd && rd->type == type) match = rd;
    if (!match) return;

    engine::Ref<engine::GameObject> old = dinosaur;
    const glm::quat rotation = riding && old ? old->transform().rotation() : Identity;

    TakeMount(*match);
    currentRidingDinoType = match->type;
    engine::Preferences::SetInt(PreferenceKeys::RidingDinoIndex(PlayerData::CurrentLevel()),
                                static_cast<int>(currentRidingDinoType));
    if (!riding) return;

    engine::Transform& mount = dinosaur->transform();
    if (characterMesh) characterMesh->SetParent(&transform(), true);
    dinosaur->SetActive(true);
    mount.SetLocalScale(dinoInitScale);
    mount.SetRotation(rotation);
    // The new mount was last dissolved away (or never shown): without this it
    // would be on but drawn as nothing, and the keeper would sit on thin air.
    if (dinoMaterial && dinoMaterial->HasProperty("_Clip")) {
        engine::Tweens::Kill(dinoMaterial.Get());
        dinoMaterial->SetFloat("_Clip", 0.0f);
    }
    // The animations that run while riding are the new mount's.
    anim = dinoAnim;
    if (characterMesh) {
        characterMesh->SetLocalRotation(mount.localRotation());
        glm::vec3 p = characterMesh->localPosition();
        characterMesh->SetLocalPosition({p.x, jumpHeight + SeatLift, p.z});
        characterMesh->SetParent(mountPos ? mountPos.Get() : &mount, true);
        p = characterMesh->localPosition();
        characterMesh->SetLocalPosition({0.0f, p.y, p.z});
    }
    // Exchanging a mount for one of the same kind keeps it on show.
    if (old && old.Get() != dinosaur.Get()) {
        glm::vec3 s = old->transform().localScale();
        old->transform().SetLocalScale({s.x, HiddenScale, s.z});
        old->SetActive(false);
    }
}

engine::Routine PlayerMove::RideSpecialDino(ISpecialMount& special) {
    engine::Ref<PlayerMove> self = this;
    engine::Ref<engine::Component> source = &special.MountComponent();
    engine::Ref<engine::GameObject> object = &special.MountObject();
    // One change of mount at a time: a second alpha tamed while the keeper is
    // still jumping onto the first (or a mount or dismount is under way)
    // waits for it to end instead of fighting over the body and the seat.
    auto busy = [self] {
        return self && (self->changingRideToSpecialDino || (self->changingMount && self->mountRoutine_.IsRunning()));
    };
    // A frame at a time: no capturing predicate lives in the awaited
    // expression (the compiler's coroutine temporaries have been unreliable).
    while (busy()) {
        co_await engine::NextFrame();
        if (!self || !source || !object) co_return;
    }
    if (changingMount && !mountRoutine_.IsRunning()) changingMount = false;

    // 1. Everything stands still while the keeper jumps across.
    const bool wasRiding = riding;
    if (controller) controller->SetEnabled(false);
    SetEnabled(false);
    special.StopMountAgent();
    changingRideToSpecialDino = true;
    specialSource_ = source;
    StopMoving();

    // 2. The old mount shrinks away where it stands and goes back under the
    // keeper, hidden. On foot it is hidden already.
    oldMount_ = nullptr;
    if (dinosaur && dinosaur.Get() != object.Get() && dinosaur->activeInHierarchy()) {
        oldMount_ = dinosaur;
        engine::Transform& t = dinosaur->transform();
        t.SetParent(nullptr, true);
        const glm::vec3 s = t.localScale();
        engine::Ref<engine::GameObject> old = dinosaur;
        engine::Ref<engine::GameObject> parent = dinosaurParent;
        engine::Tweens::Scale(t, {s.x, HiddenScale, s.z}, ChangeTime).SetTarget(&t).OnComplete([old, parent] {
            if (!old) return;
            old->SetActive(false);
            if (parent) old->transform().SetParent(&parent->transform(), true);
            old->transform().SetLocalPosition(glm::vec3(0.0f));
        });
    }

    // 3. The body jumps off.
    engine::Transform* body = characterMesh.Get();
    if (body) body->SetParent(&transform(), true);
    anim = characterAnim;
    if (anim) anim->SetTrigger("Jump");

    // 4. ... and over to the dinosaur's back.
    engine::Transform& target = object->transform();
    if (body) {
        engine::Tweens::Rotate(*body, target.localRotation(), ChangeTime).SetTarget(body);
        engine::Tweens::LocalMoveY(*body, special.MountJumpHeight(), ChangeTime).SetTarget(body);
    }
    engine::Tweens::Move(transform(), target.position(), ChangeTime).SetTarget(&transform());

    // 5.
    co_await engine::Wait(ChangeTime);
    if (!self || !source || !object || !changingRideToSpecialDino) co_return;

    // 6. The dinosaur joins the mounts under the keeper.
    engine::Tweens::Kill(&transform(), true);
    if (dinosaurParent) object->transform().SetParent(&dinosaurParent->transform(), true);
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    if (controller) controller->SetEnabled(true);
    SetEnabled(true);

    // 7. It is the mount now, and the kind this level remembers.
    dinosaur = object;
    dinoInitScale = object->transform().localScale();
    jumpHeight = special.MountJumpHeight();
    mountPos = special.MountSeat();
    dinoAnim = special.MountAnimator();
    dinoRenderer = special.MountRenderer();
    dinoMaterial = dinoRenderer ? dinoRenderer->material() : nullptr;
    currentRidingDinoType = special.MountSpecialType();
    engine::Preferences::SetInt(PreferenceKeys::RidingDinoIndex(PlayerData::CurrentLevel()),
                                static_cast<int>(currentRidingDinoType));

    // 8. The keeper sits on it. Taken from on foot, the keeper rides from now
    // on, or the next ground test would jump it onto the mount a second time.
    if (body) {
        engine::Tweens::Kill(body, true);
        body->SetParent(mountPos ? mountPos.Get() : &object->transform(), true);
        glm::vec3 p = body->localPosition();
        body->SetLocalPosition({0.0f, p.y, p.z});
    }
    if (!wasRiding) {
        if (BusSystem* bus = BusSystem::Bus())
            bus->ChangeZoomOffset(IsRidingLargeMount() ? PlayerCameraState::LargeMount : PlayerCameraState::SmallMount);
        FadeCone(ConeOpacityRiding);
        if (characterAnim) characterAnim->SetBool("isSitting", true);
    }
    riding = true;
    anim = dinoAnim;  // the animations that run while riding are the mount's
    EnableMoving();

    // 9. No behaviour of its own any more. The component goes at the end of
    // the frame, so this routine (which runs on it) still finishes.
    special.RemoveDinosaurBehaviour();

    // 10.
    changingRideToSpecialDino = false;
    specialSource_ = nullptr;
    oldMount_ = nullptr;
    if (engine::Preferences::GetInt(Constants::MountTutorial, 0) == 0 &&
        currentRidingDinoType != SpecialDinosaurType::Velociraptor) {
        mountTutorialAction.Invoke();
        engine::Preferences::SetInt(Constants::MountTutorial, 1);
        engine::Preferences::Save();
    }
}

bool PlayerMove::IsTakingSpecialMount(const engine::Component* special) const {
    return changingRideToSpecialDino && special && specialSource_.Get() == special;
}

void PlayerMove::CancelSpecialRide() {
    if (!changingRideToSpecialDino) return;
    changingRideToSpecialDino = false;
    specialSource_ = nullptr;
    // The old mount finishes going back under the keeper, hidden; the keeper
    // lands on foot where the jump got to, and the next ground test mounts it
    // again if this is the wild.
    if (oldMount_) engine::Tweens::Kill(&oldMount_->transform(), true);
    oldMount_ = nullptr;
    engine::Tweens::Kill(&transform());
    if (characterMesh) {
        engine::Tweens::Kill(characterMesh.Get());
        characterMesh->SetParent(&transform(), true);
        characterMesh->SetLocalPosition(glm::vec3(0.0f));
    }
    if (riding) {
        if (BusSystem* bus = BusSystem::Bus()) bus->ChangeZoomOffset(PlayerCameraState::OnFoot);
        FadeCone(ConeOpacityOnFoot);
    }
    riding = false;
    anim = characterAnim;
    if (anim) anim->SetBool("isSitting", false);
    if (dinosaur && dinosaur->activeSelf()) dinosaur->SetActive(false);
    EnableMoving();
}

}  // namespace game
