/*
 * Describes the keeper's types to the content layer: components and records with the fields that
 * data may set by name, then the methods that can be bound by name. A single call does all of it,
 * and a repeated call on the same registry returns at once. The strings are separate from the C++
 * identifiers, so renaming a member does not rename its key. State that a component works out for
 * itself, such as Player's damageInit, is not listed.
 */
#include "game/player/PlayerContent.h"

#include <stdexcept>
#include <string>

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/player/AutoFollow.h"
#include "game/player/Coin.h"
#include "game/player/CameraZoom.h"
#include "game/player/Drop.h"
#include "game/player/FocusPoint.h"
#include "game/player/FollowObject.h"
#include "game/player/LookAtCamera.h"
#include "game/player/OnDragButton.h"
#include "game/player/PlayerMoneyManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFOV.h"
#include "game/player/PlayerMove.h"
#include "game/player/QueuePositions.h"
#include "game/player/RidingDino.h"
#include "game/player/Stack.h"
#include "game/player/StandStillRing.h"
#include "game/player/StandStillStation.h"
#include "game/player/CantBuyAnimation.h"
#include "game/player/UpgradeInfo.h"
#include "game/player/StackPositions.h"
#include "game/player/TeamManager.h"
#include "game/player/TeamSlot.h"
#include "game/player/UICoin.h"

namespace game {
void RegisterPlayerContent(engine::ComponentRegistry& registry) {
    // PlayerMove stands for the whole set here, so it has to stay registered in this function for
    // the guard to recognise an earlier call.
    if (registry.Find("PlayerMove")) return;

    // The names and numbers are written out by hand, so a change to the SpecialDinosaurType enum
    // has to be repeated in this list.
    registry.Enum<SpecialDinosaurType>("SpecialDinosaurType", {{"None", 0},
                                                               {"Trex", 1},
                                                               {"Triceratops", 2},
                                                               {"Velociraptor", 3},
                                                               {"Oviraptor", 4},
                                                               {"Brachiosaurus", 5}});

    // maxAllowedStackCount is both the authored limit and the live one. Player::Awake copies it
    // from the keeper's stack, and Player::ResetUpgrades writes that copy back on a level load.
    registry.Component<Stack>("Stack")
        .Field("stackSize", &Stack::stackSize)
        .Field("distanceBetweenElements", &Stack::distanceBetweenElements)
        .Field("stackParent", &Stack::stackParent)
        .Field("maxAllowedStackCount", &Stack::maxAllowedStackCount);
    // Registered by name alone, with no field for data to set.
    registry.Component<Drop>("Drop");
    registry.Record<StackPositions>("StackPositions")
        .Field("point", &StackPositions::point)
        .Field("isOccupied", &StackPositions::isOccupied);
    registry.Record<QueuePositions>("QueuePositions")
        .Field("point", &QueuePositions::point)
        .Field("isOccupied", &QueuePositions::isOccupied);

    registry.Component<RidingDino>("RidingDino")
        .Field("type", &RidingDino::type)
        .Field("jumpHeight", &RidingDino::jumpHeight)
        .Field("mountPos", &RidingDino::mountPos)
        .Field("anim", &RidingDino::anim)
        .Field("rend", &RidingDino::rend);
    registry.Component<PlayerMove>("PlayerMove")
        .Field("speed", &PlayerMove::speed)
        .Field("angularSpeed", &PlayerMove::angularSpeed)
        .Field("dinosaurParent", &PlayerMove::dinosaurParent)
        .Field("characterMesh", &PlayerMove::characterMesh)
        .Field("mountPos", &PlayerMove::mountPos)
        .Field("jumpHeight", &PlayerMove::jumpHeight)
        .Field("dinosaur", &PlayerMove::dinosaur)
        .Field("dinoAnim", &PlayerMove::dinoAnim)
        .Field("dinoRenderer", &PlayerMove::dinoRenderer)
        .Field("characterAnim", &PlayerMove::characterAnim)
        .Field("mountEffect", &PlayerMove::mountEffect)
        .Field("dissolveTime", &PlayerMove::dissolveTime)
        .Field("fovCone", &PlayerMove::fovCone)
        .Field("mountTutorialAction", &PlayerMove::mountTutorialAction)
        .Field("playerStack", &PlayerMove::playerStack)
        .Field("joystick", &PlayerMove::joystick);

    // viewRadius and viewAngle are starting values that PlayerFOV::Awake copies for later resets.
    // After a radius upgrade the authored viewAngle no longer applies, since a new angle is
    // computed from the radius and the four min and max fields. The meshResolution setter reads
    // viewAngle as it stands at that moment, which is why viewAngle is listed ahead of it.
    registry.Component<PlayerFOV>("PlayerFOV")
        .Field("viewRadius", &PlayerFOV::viewRadius)
        .Field("viewAngle", &PlayerFOV::viewAngle)
        .Field("targetMask", &PlayerFOV::targetMask)
        .Field("obstacleMask", &PlayerFOV::obstacleMask)
        .Field("minRadius", &PlayerFOV::minRadius)
        .Field("maxRadius", &PlayerFOV::maxRadius)
        .Field("minAngle", &PlayerFOV::minAngle)
        .Field("maxAngle", &PlayerFOV::maxAngle)
        .Setter<float>("meshResolution",
                       [](PlayerFOV& fov, const float& value) {
                           // Stored before the check because StepCount reads the member, not the
                           // argument. With viewAngle 60, a value of 1 gives 60 rays and 0.01
                           // gives 0.6, which rounds to 1 and passes; 0.005 gives 0.3, which
                           // rounds to 0 and throws. A product that is not finite counts as 0 and
                           // is refused as well.
                           fov.meshResolution = value;
                           // A cone of no rays cannot be drawn (and its step angle would divide by zero).
                           if (fov.StepCount() < 1)
                               throw std::invalid_argument("meshResolution " + std::to_string(value) + " with viewAngle " +
                                                           std::to_string(fov.viewAngle) +
                                                           " draws the cone with no ray; viewAngle x meshResolution must round to 1 or more");
                       })
        .Field("edgeResolveIterations", &PlayerFOV::edgeResolveIterations)
        .Field("edgeDistanceThreshold", &PlayerFOV::edgeDistanceThreshold)
        .Field("viewMeshFilter", &PlayerFOV::viewMeshFilter);
    registry.Component<TeamManager>("TeamManager")
        .Field("maxTeamNumber", &TeamManager::maxTeamNumber)
        .Field("maxImage", &TeamManager::maxImage);
    registry.Component<TeamSlot>("TeamSlot").Field("IsEmpty", &TeamSlot::IsEmpty);
    // attackFx and attackFX are two members that differ only in case: the particle system listed
    // here comes from data, while Awake finds the IAttackEffect among the children. playerStack
    // may be left empty, as Awake then takes a Stack from the children. movement, teamManager and
    // playerFov are absent because Awake fetches them from the same object.
    registry.Component<Player>("Player")
        .Field("attackDamage", &Player::attackDamage)
        .Field("timeBetweenAttacks", &Player::timeBetweenAttacks)
        .Field("attackFx", &Player::attackFx)
        .Field("upgradeFx", &Player::upgradeFx)
        .Field("playerStack", &Player::playerStack);

    registry.Component<FollowObject>("FollowObject")
        .Field("target", &FollowObject::target)
        .Field("cameraSpeed", &FollowObject::cameraSpeed)
        .Field("smoothSpeed", &FollowObject::smoothSpeed)
        .Field("waitTimeForCinematics", &FollowObject::waitTimeForCinematics)
        .Field("waitTimeForZoomOut", &FollowObject::waitTimeForZoomOut)
        .Field("idleZoomOut", &FollowObject::idleZoomOut)
        .Field("zoomOffsets", &FollowObject::zoomOffsets)
        .Field("cam", &FollowObject::cam);
    // cam may be left unset, in which case the component takes the main camera itself.
    registry.Component<LookAtCamera>("LookAtCamera").Field("cam", &LookAtCamera::cam);
    registry.Component<CameraZoom>("CameraZoom")
        .Field("zoomIn", &CameraZoom::zoomIn)
        .Field("zoomOut", &CameraZoom::zoomOut)
        .Field("timeInSec", &CameraZoom::timeInSec)
        .Field("cam", &CameraZoom::cam);
    registry.Component<FocusPoint>("FocusPoint").Field("anim", &FocusPoint::anim).Field("quad", &FocusPoint::quad);
    registry.Component<AutoFollow>("AutoFollow")
        .Field("objectName", &AutoFollow::objectName)
        .Field("followOffset", &AutoFollow::followOffset)
        .Field("maxRetryCount", &AutoFollow::maxRetryCount);
    // No fields are offered, as the button finds its canvas by the name JoystickCanvas and its
    // joystick through that canvas or the world.
    registry.Component<OnDragButton>("OnDragButton");

    registry.Component<PlayerMoneyManager>("PlayerMoneyManager").Field("coinTemplate", &PlayerMoneyManager::coinTemplate);
    registry.Component<Coin>("Coin")
        .Field("triggerCollider", &Coin::triggerCollider)
        .Field("rewardAmount", &Coin::rewardAmount)
        .Field("jumpPower", &Coin::jumpPower)
        .Field("numOfJumps", &Coin::numOfJumps)
        .Field("duration", &Coin::duration);
    registry.Component<UICoin>("UICoin").Field("reward", &UICoin::reward);

    // Shared by every station with a stand-still ring and every shop button.
    registry.Record<StandStillStation>("StandStillStation")
        .Field("circleAnimator", &StandStillStation::circleAnimator)
        .Field("timeToOpenUI", &StandStillStation::timeToOpenUI);
    registry.Component<StandStillRing>("StandStillRing").Field("station", &StandStillRing::station);
    registry.Component<CantBuyAnimation>("CantBuyAnimation");
    registry.Record<UpgradeInfo>("UpgradeInfo").Field("amount", &UpgradeInfo::amount).Field("cost", &UpgradeInfo::cost);

    // These calls take no registry, so the bindings do not belong to the one passed in. They sit
    // behind the same guard as the registrations and are skipped with them on a repeated call.
    engine::BindMethod<CameraZoom>("CameraZoom.ZoomIn", &CameraZoom::ZoomIn);
    engine::BindMethod<CameraZoom>("CameraZoom.ZoomOut", &CameraZoom::ZoomOut);
    engine::BindMethod<FocusPoint>("FocusPoint.StartAnimation", &FocusPoint::StartAnimation);
    engine::BindMethod<FocusPoint>("FocusPoint.StopAnimation", &FocusPoint::StopAnimation);
    engine::BindMethod<AutoFollow>("AutoFollow.StartFollow", &AutoFollow::StartFollow);
    // OnDragButton never calls OnClick itself; this name is what lets the authored click reach it,
    // and without it the press would hide the children but the object would stay active.
    engine::BindMethod<OnDragButton>("OnDragButton.OnClick", &OnDragButton::OnClick);
    engine::BindMethod<PlayerMove>("PlayerMove.EnableMoving", &PlayerMove::EnableMoving);
    engine::BindMethod<PlayerMove>("PlayerMove.StopMoving", &PlayerMove::StopMoving);
    // Player does not call PlayUpgradeFX from its own upgrade handlers, so the effect is started
    // from outside, for instance through this binding.
    engine::BindMethod<Player>("Player.PlayUpgradeFX", &Player::PlayUpgradeFX);
}

}  // namespace game
