#include "game/dinosaurs/DinosaursContent.h"

#include <string>

#include "engine/content/BindMethod.h"
#include "engine/content/ComponentRegistry.h"
#include "game/core/DinosaurType.h"
#include "game/dinosaurs/AIOnScreenHelper.h"
#include "game/dinosaurs/AttackFX.h"
#include "game/dinosaurs/CameraShake.h"
#include "game/dinosaurs/DestroyAfter.h"
#include "game/dinosaurs/DinoMotion.h"
#include "game/dinosaurs/DinoStep.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/dinosaurs/DinosaurUI.h"
#include "game/dinosaurs/HealthBarFill.h"
#include "game/dinosaurs/Respawner.h"

namespace game {
namespace {

// Charm is divided by these, so 0 or less would break taming and draining.
constexpr engine::ValueRange Charm = engine::ValueRange::Above(0, 1'000'000);

}  // namespace

void RegisterDinosaursContent(engine::ComponentRegistry& registry) {
    if (registry.Find("Dinosaur")) return;

    registry.Asset<DinosaurData>("DinosaurData")
        .Field("type", &DinosaurData::type)
        .Field("health", &DinosaurData::health, Charm)  // charm that tames one
        .Field("speed", &DinosaurData::speed, {0, 100})  // m/s
        .Field("runSpeed", &DinosaurData::runSpeed, {0, 100})  // m/s
        .Field("acceleration", &DinosaurData::acceleration, {0, 1000})  // m/s²
        .Field("alertDistance", &DinosaurData::alertDistance, {0, 1000})  // metres
        .Field("stopDstToPlayer", &DinosaurData::stopDstToPlayer, {0, 1000})  // metres
        .Field("followerSpeed", &DinosaurData::followerSpeed, {0, 100})  // m/s
        .Field("followerAngularSpeed", &DinosaurData::followerAngularSpeed, {0, 10'000})  // degrees per second
        .Field("followerStoppingDistance", &DinosaurData::followerStoppingDistance, {0, 1000})  // metres
        .Field("scalingFactor", &DinosaurData::scalingFactor, {0, 100})  // size inside an enclosure
        .Field("idleWaitTimeMin", &DinosaurData::idleWaitTimeMin, {0, 3600})  // seconds
        .Field("idleWaitTimeMax", &DinosaurData::idleWaitTimeMax, {0, 3600})  // seconds
        .Sprite("sprite", &DinosaurData::sprite);

    registry.Component<DinosaurUI>("DinosaurUI")
        .Field("healthBar", &DinosaurUI::healthBar)
        .Field("targetImage", &DinosaurUI::targetImage)
        .Field("noCageIcon", &DinosaurUI::noCageIcon)
        .Field("healthAnimator", &DinosaurUI::healthAnimator)
        .Field("heartBurst", &DinosaurUI::heartBurst)
        .Field("heartFollow", &DinosaurUI::heartFollow)
        .Field("cageIconCloseDelay", &DinosaurUI::cageIconCloseDelay, {0, 3600});  // seconds

    registry.Component<Dinosaur>("Dinosaur")
        .Field("baseData", &Dinosaur::baseData)
        .Field("isSpecialDino", &Dinosaur::isSpecialDino)
        .Field("tutorialAction", &Dinosaur::tutorialAction)
        .Field("tamingCollider", &Dinosaur::tamingCollider)
        .Field("healthReplenishSpeed", &Dinosaur::healthReplenishSpeed, Charm)  // charm drained per second
        .Field("smokeFX", &Dinosaur::smokeFX)
        .Field("eyes", &Dinosaur::eyes)
        .Field("rend", &Dinosaur::rend)
        .Field("flashTimeMultiplier", &Dinosaur::flashTimeMultiplier)
        .Field("jumpHeight", &Dinosaur::jumpHeight)
        .Field("mountPos", &Dinosaur::mountPos)
        .Field("specialDinoType", &Dinosaur::specialDinoType)
        .Field("sleepingFX", &Dinosaur::sleepingFX);

    registry.Component<DinosaurBrain>("DinosaurBrain")
        .Field("patternPointsParent", &DinosaurBrain::patternPointsParent)
        .Field("cagedLayer", &DinosaurBrain::cagedLayer, {0, 31})
        .Field("debugTMP", &DinosaurBrain::debugTMP)
        .Field("isFriendlyDino", &DinosaurBrain::isFriendlyDino);

    registry.Component<AIOnScreenHelper>("AIOnScreenHelper");

    registry.Component<Respawner>("Respawner")
        .Field("respawnTime", &Respawner::respawnTime, {0, 86'400})    // seconds
        .Field("scaleGrowTime", &Respawner::scaleGrowTime, {0, 3600})  // seconds
        .Field("bounceStartTime", &Respawner::bounceStartTime, {0, 3600});

    registry.Component<DinoStep>("DinoStep")
        .Field("left", &DinoStep::left)
        .Field("right", &DinoStep::right)
        .Field("shouldShake", &DinoStep::shouldShake);

    registry.Component<DinoMotion>("DinoMotion")
        .Field("strideLength", &DinoMotion::strideLength)
        .Field("bobHeight", &DinoMotion::bobHeight)
        .Field("swayDegrees", &DinoMotion::swayDegrees)
        .Field("breathScale", &DinoMotion::breathScale)
        .Field("breathRate", &DinoMotion::breathRate)
        .Field("sleepDrop", &DinoMotion::sleepDrop)
        .Field("sleepRoll", &DinoMotion::sleepRoll);

    registry.Component<HealthBarFill>("HealthBarFill")
        .Field("animator", &HealthBarFill::animator)
        .Field("fill", &HealthBarFill::fill)
        .Field("fillColor", &HealthBarFill::fillColor)
        .Field("finishedColor", &HealthBarFill::finishedColor);

    registry.Component<DestroyAfter>("DestroyAfter").Field("lifetime", &DestroyAfter::lifetime);

    registry.Component<CameraShake>("CameraShake")
        .Field("duration", &CameraShake::duration, {0, 60})  // seconds
        .Field("strength", &CameraShake::strength)
        .Field("vibrato", &CameraShake::vibrato, {0, 1000});

    registry.Component<AttackFX>("AttackFX")
        .Field("fxParticle", &AttackFX::fxParticle)
        .Field("upgradeMats", &AttackFX::upgradeMats);

    engine::BindMethod<Dinosaur>("Dinosaur.PlaySmokeFX", &Dinosaur::PlaySmokeFX);
    engine::BindMethod<Dinosaur>("Dinosaur.CloseEyes", &Dinosaur::CloseEyes);
    engine::BindMethod<DinosaurUI>("DinosaurUI.HeartBurst", &DinosaurUI::HeartBurst);
    engine::BindMethod<DinosaurUI>("DinosaurUI.CloseHeartFollow", &DinosaurUI::CloseHeartFollow);
    engine::BindMethod<DinoStep>("DinoStep.PlayLeft", &DinoStep::PlayLeft);
    engine::BindMethod<DinoStep>("DinoStep.PlayRight", &DinoStep::PlayRight);
}

}  // namespace game
