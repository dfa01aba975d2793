#include "game/player/PlayerContent.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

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

void RegisterUpgradeInfo(engine::ComponentRegistry& registry) {
    if (registry.Find("UpgradeInfo")) return;
    registry.Record<UpgradeInfo>("UpgradeInfo")
        // The track's unit; each track narrows it, and says so in its own words.
        .Field("amount", &UpgradeInfo::amount, {-1e30, 1e30})
        .Field("cost", &UpgradeInfo::cost, {0, 1'000'000'000});  // coins; 0 shows "Free"
}

void RegisterPlayerContent(engine::ComponentRegistry& registry) {
    if (registry.Find("PlayerMove")) return;

    registry.Enum<SpecialDinosaurType>("SpecialDinosaurType", {{"None", 0},
                                                               {"Trex", 1},
                                                               {"Triceratops", 2},
                                                               {"Velociraptor", 3},
                                                               {"Oviraptor", 4},
                                                               {"Brachiosaurus", 5}});

    registry.Component<Stack>("Stack")
        .Field("stackSize", &Stack::stackSize, {0, 100})  // slots along each axis (a million at most)
        .Field("distanceBetweenElements", &Stack::distanceBetweenElements, {-100, 100})  // metres
        .Field("stackParent", &Stack::stackParent)
        .Field("maxAllowedStackCount", &Stack::maxAllowedStackCount, {0, 1'000'000})  // slots in use
        .Check([](const Stack& stack) {
            // Every slot is an object of its own.
            std::vector<engine::FieldProblem> problems;
            const double slots = std::trunc(stack.stackSize.x) * std::trunc(stack.stackSize.y) * std::trunc(stack.stackSize.z);
            if (slots > Stack::MaxSlots)
                problems.push_back({"stackSize", fmt::format("makes {:g} slots; a stack has at most {}", slots, Stack::MaxSlots)});
            return problems;
        });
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
        .Field("speed", &PlayerMove::speed, {0, 1000})                // world units per second
        .Field("angularSpeed", &PlayerMove::angularSpeed, {0, 10'000})  // turning factor per second
        .Field("dinosaurParent", &PlayerMove::dinosaurParent)
        .Field("characterMesh", &PlayerMove::characterMesh)
        .Field("mountPos", &PlayerMove::mountPos)
        .Field("jumpHeight", &PlayerMove::jumpHeight)
        .Field("dinosaur", &PlayerMove::dinosaur)
        .Field("dinoAnim", &PlayerMove::dinoAnim)
        .Field("dinoRenderer", &PlayerMove::dinoRenderer)
        .Field("characterAnim", &PlayerMove::characterAnim)
        .Field("mountEffect", &PlayerMove::mountEffect)
        .Field("dissolveTime", &PlayerMove::dissolveTime, {0, 3600})  // seconds
        .Field("fovCone", &PlayerMove::fovCone)
        .Field("mountTutorialAction", &PlayerMove::mountTutorialAction)
        .Field("playerStack", &PlayerMove::playerStack)
        .Field("joystick", &PlayerMove::joystick);

    registry.Component<PlayerFOV>("PlayerFOV")
        .Field("viewRadius", &PlayerFOV::viewRadius, {0, 1000})  // metres; a negative one sees nothing
        .Field("viewAngle", &PlayerFOV::viewAngle, {0, 360})    // degrees
        .Field("targetMask", &PlayerFOV::targetMask, engine::ValueRange::Mask())
        .Field("obstacleMask", &PlayerFOV::obstacleMask, engine::ValueRange::Mask())
        .Field("minRadius", &PlayerFOV::minRadius, {0, 1000})
        .Field("maxRadius", &PlayerFOV::maxRadius, {0, 1000})
        .Field("minAngle", &PlayerFOV::minAngle, {0, 360})
        .Field("maxAngle", &PlayerFOV::maxAngle, {0, 360})
        .Setter<float>("meshResolution",
                       [](PlayerFOV& fov, const float& value) {
                           fov.meshResolution = value;
                           // A cone of no rays cannot be drawn (and its step angle would divide by zero).
                           if (fov.StepCount() < 1)
                               throw std::invalid_argument("meshResolution " + std::to_string(value) + " with viewAngle " +
                                                           std::to_string(fov.viewAngle) +
                                                           " draws the cone with no ray; viewAngle x meshResolution must round to 1 or more");
                       })
        .Field("edgeResolveIterations", &PlayerFOV::edgeResolveIterations, {0, 32})  // steps per edge, each frame
        .Field("edgeDistanceThreshold", &PlayerFOV::edgeDistanceThreshold)
        .Field("viewMeshFilter", &PlayerFOV::viewMeshFilter);
    registry.Component<TeamManager>("TeamManager")
        .Field("maxTeamNumber", &TeamManager::maxTeamNumber, {0, 1000})  // followers
        .Field("maxImage", &TeamManager::maxImage);
    registry.Component<TeamSlot>("TeamSlot").Field("IsEmpty", &TeamSlot::IsEmpty);
    registry.Component<Player>("Player")
        .Field("attackDamage", &Player::attackDamage, {0, 1'000'000})  // charm per hit
        .Field("timeBetweenAttacks", &Player::timeBetweenAttacks, {0, 3600})  // seconds
        .Field("attackFx", &Player::attackFx)
        .Field("upgradeFx", &Player::upgradeFx)
        .Field("playerStack", &Player::playerStack);

    registry.Component<FollowObject>("FollowObject")
        .Field("target", &FollowObject::target)
        .Field("cameraSpeed", &FollowObject::cameraSpeed)
        .Field("smoothSpeed", &FollowObject::smoothSpeed)
        .Field("waitTimeForCinematics", &FollowObject::waitTimeForCinematics, {0, 3600})  // seconds
        .Field("waitTimeForZoomOut", &FollowObject::waitTimeForZoomOut, {0, 3600})        // seconds
        .Field("idleZoomOut", &FollowObject::idleZoomOut)
        .Field("zoomOffsets", &FollowObject::zoomOffsets)
        .Field("cam", &FollowObject::cam);
    registry.Component<LookAtCamera>("LookAtCamera").Field("cam", &LookAtCamera::cam);
    registry.Component<CameraZoom>("CameraZoom")
        .Field("zoomIn", &CameraZoom::zoomIn)
        .Field("zoomOut", &CameraZoom::zoomOut)
        .Field("timeInSec", &CameraZoom::timeInSec, {0, 3600})
        .Field("cam", &CameraZoom::cam);
    registry.Component<FocusPoint>("FocusPoint").Field("anim", &FocusPoint::anim).Field("quad", &FocusPoint::quad);
    registry.Component<AutoFollow>("AutoFollow")
        .Field("objectName", &AutoFollow::objectName)
        .Field("followOffset", &AutoFollow::followOffset)
        .Field("maxRetryCount", &AutoFollow::maxRetryCount, {0, 1000});  // searches, one per call
    registry.Component<OnDragButton>("OnDragButton");

    registry.Component<PlayerMoneyManager>("PlayerMoneyManager").Field("coinTemplate", &PlayerMoneyManager::coinTemplate);
    registry.Component<Coin>("Coin")
        .Field("triggerCollider", &Coin::triggerCollider)
        .Field("rewardAmount", &Coin::rewardAmount, {0, 1'000'000})  // coins
        .Field("jumpPower", &Coin::jumpPower)
        .Field("numOfJumps", &Coin::numOfJumps, {0, 100})
        .Field("duration", &Coin::duration, {0, 3600});  // seconds
    registry.Component<UICoin>("UICoin").Field("reward", &UICoin::reward, {0, 1'000'000});  // coins

    // Shared by every station with a stand-still ring and every shop button.
    registry.Record<StandStillStation>("StandStillStation")
        .Field("circleAnimator", &StandStillStation::circleAnimator)
        .Field("timeToOpenUI", &StandStillStation::timeToOpenUI, {0, 3600});  // seconds
    registry.Component<StandStillRing>("StandStillRing").Field("station", &StandStillRing::station);
    registry.Component<CantBuyAnimation>("CantBuyAnimation");
    RegisterUpgradeInfo(registry);

    engine::BindMethod<CameraZoom>("CameraZoom.ZoomIn", &CameraZoom::ZoomIn);
    engine::BindMethod<CameraZoom>("CameraZoom.ZoomOut", &CameraZoom::ZoomOut);
    engine::BindMethod<FocusPoint>("FocusPoint.StartAnimation", &FocusPoint::StartAnimation);
    engine::BindMethod<FocusPoint>("FocusPoint.StopAnimation", &FocusPoint::StopAnimation);
    engine::BindMethod<AutoFollow>("AutoFollow.StartFollow", &AutoFollow::StartFollow);
    engine::BindMethod<OnDragButton>("OnDragButton.OnClick", &OnDragButton::OnClick);
    engine::BindMethod<PlayerMove>("PlayerMove.EnableMoving", &PlayerMove::EnableMoving);
    engine::BindMethod<PlayerMove>("PlayerMove.StopMoving", &PlayerMove::StopMoving);
    engine::BindMethod<Player>("Player.PlayUpgradeFX", &Player::PlayUpgradeFX);
}

}  // namespace game
