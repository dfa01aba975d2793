/*
 * Ties the names used in authored content to C++ types, members and methods. One function does it
 * all: each registry call names a data asset or component and chains the fields content may set,
 * and the BindMethod calls at the end give names to methods. Members left out of a chain, such as
 * the run-time flags of DinosaurUI, are the code's own to set. The strings are the contract with
 * content, so a renamed member keeps working under its old key while a changed key does not.
 */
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
bool Positive(float v) { return v > 0.0f; }
// Goes wherever Positive goes and puts the same test into words, so the two must change together.
// Zero, negative numbers and NaN all fail the test.
constexpr const char* PositiveRule = "a number greater than 0";

}  // namespace

void RegisterDinosaursContent(engine::ComponentRegistry& registry) {
    // One name stands for the whole set: if "Dinosaur" is already registered, everything below is
    // skipped, the method bindings included. Renaming that component means changing this string
    // too, or a second call would register everything again.
    if (registry.Find("Dinosaur")) return;

    // Only health has a check, because it serves as a divisor; the other numbers are taken without
    // a rule here. The idle times have a twist in use: RandomIdleWait adds 1 to the maximum, so 2
    // and 5 give pauses between 2 and 6 seconds.
    registry.Asset<DinosaurData>("DinosaurData")
        .Field("type", &DinosaurData::type)
        .Field("health", &DinosaurData::health, Positive, PositiveRule)
        .Field("speed", &DinosaurData::speed)
        .Field("runSpeed", &DinosaurData::runSpeed)
        .Field("acceleration", &DinosaurData::acceleration)
        .Field("alertDistance", &DinosaurData::alertDistance)
        .Field("stopDstToPlayer", &DinosaurData::stopDstToPlayer)
        .Field("followerSpeed", &DinosaurData::followerSpeed)
        .Field("followerAngularSpeed", &DinosaurData::followerAngularSpeed)
        .Field("followerStoppingDistance", &DinosaurData::followerStoppingDistance)
        .Field("scalingFactor", &DinosaurData::scalingFactor)
        .Field("idleWaitTimeMin", &DinosaurData::idleWaitTimeMin)
        .Field("idleWaitTimeMax", &DinosaurData::idleWaitTimeMax)
        .Sprite("sprite", &DinosaurData::sprite);

    // Only the references and the icon's delay are open to content. maxHp, the showing flags and
    // the fill target are left out because Initialize resets them and would overwrite an authored
    // value.
    registry.Component<DinosaurUI>("DinosaurUI")
        .Field("healthBar", &DinosaurUI::healthBar)
        .Field("targetImage", &DinosaurUI::targetImage)
        .Field("noCageIcon", &DinosaurUI::noCageIcon)
        .Field("healthAnimator", &DinosaurUI::healthAnimator)
        .Field("heartBurst", &DinosaurUI::heartBurst)
        .Field("heartFollow", &DinosaurUI::heartFollow)
        .Field("cageIconCloseDelay", &DinosaurUI::cageIconCloseDelay);

    // healthReplenishSpeed is the one number here with the positive rule, as it too is divided by.
    // The rest are accepted unchecked at this point.
    registry.Component<Dinosaur>("Dinosaur")
        .Field("baseData", &Dinosaur::baseData)
        .Field("isSpecialDino", &Dinosaur::isSpecialDino)
        .Field("tutorialAction", &Dinosaur::tutorialAction)
        .Field("tamingCollider", &Dinosaur::tamingCollider)
        .Field("healthReplenishSpeed", &Dinosaur::healthReplenishSpeed, Positive, PositiveRule)
        .Field("smokeFX", &Dinosaur::smokeFX)
        .Field("eyes", &Dinosaur::eyes)
        .Field("rend", &Dinosaur::rend)
        .Field("flashTimeMultiplier", &Dinosaur::flashTimeMultiplier)
        .Field("jumpHeight", &Dinosaur::jumpHeight)
        .Field("mountPos", &Dinosaur::mountPos)
        .Field("specialDinoType", &Dinosaur::specialDinoType)
        .Field("sleepingFX", &Dinosaur::sleepingFX);

    // isFriendlyDino decides what a pause leads to: IdleState sends a friendly dinosaur off to
    // follow the keeper unless it is idling in an enclosure on the caged layer.
    registry.Component<DinosaurBrain>("DinosaurBrain")
        .Field("patternPointsParent", &DinosaurBrain::patternPointsParent)
        .Field("cagedLayer", &DinosaurBrain::cagedLayer)
        .Field("debugTMP", &DinosaurBrain::debugTMP)
        .Field("isFriendlyDino", &DinosaurBrain::isFriendlyDino);

    // No fields: content can name this component but has nothing to set on it.
    registry.Component<AIOnScreenHelper>("AIOnScreenHelper");

    registry.Component<Respawner>("Respawner")
        .Field("respawnTime", &Respawner::respawnTime)
        .Field("scaleGrowTime", &Respawner::scaleGrowTime)
        .Field("bounceStartTime", &Respawner::bounceStartTime);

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

    // The animator has to be the one DinosaurUI drives through healthAnimator, since the fill
    // travels from one component to the other only as its "time" parameter.
    registry.Component<HealthBarFill>("HealthBarFill")
        .Field("animator", &HealthBarFill::animator)
        .Field("fill", &HealthBarFill::fill)
        .Field("fillColor", &HealthBarFill::fillColor)
        .Field("finishedColor", &HealthBarFill::finishedColor);

    registry.Component<DestroyAfter>("DestroyAfter").Field("lifetime", &DestroyAfter::lifetime);

    registry.Component<CameraShake>("CameraShake")
        .Field("duration", &CameraShake::duration)
        .Field("strength", &CameraShake::strength)
        .Field("vibrato", &CameraShake::vibrato);

    registry.Component<AttackFX>("AttackFX")
        .Field("fxParticle", &AttackFX::fxParticle)
        .Field("upgradeMats", &AttackFX::upgradeMats);

    // The compiler checks the method pointers but not the names beside them, so a typing error in
    // a string shows only when something looks it up.
    engine::BindMethod<Dinosaur>("Dinosaur.PlaySmokeFX", &Dinosaur::PlaySmokeFX);
    engine::BindMethod<Dinosaur>("Dinosaur.CloseEyes", &Dinosaur::CloseEyes);
    // These two work as a pair: HeartBurst switches heartFollow on and CloseHeartFollow switches
    // it off again.
    engine::BindMethod<DinosaurUI>("DinosaurUI.HeartBurst", &DinosaurUI::HeartBurst);
    engine::BindMethod<DinosaurUI>("DinosaurUI.CloseHeartFollow", &DinosaurUI::CloseHeartFollow);
    engine::BindMethod<DinoStep>("DinoStep.PlayLeft", &DinoStep::PlayLeft);
    engine::BindMethod<DinoStep>("DinoStep.PlayRight", &DinoStep::PlayRight);
}

}  // namespace game
