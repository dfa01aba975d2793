#include "engine/anim/AnimContent.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/LimbSwing.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"

#include <stdexcept>

namespace engine {

void RegisterAnimContent(ComponentRegistry& registry) {
    if (registry.Find(typeid(Animator))) return;  // already there
    registry.Enum<AnimatorParameterType>("AnimatorParameterType", {{"Bool", 0}, {"Float", 1}, {"Int", 2}, {"Trigger", 3}});
    registry.Enum<AnimatorConditionMode>(
        "AnimatorConditionMode",
        {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
    registry.Record<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultBool", &AnimatorParameter::defaultBool)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt);
    registry.Record<AnimatorCondition>("AnimatorCondition")
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
    registry.Record<AnimationEventInfo>("AnimationEventInfo")
        .Field("time", &AnimationEventInfo::time)
        .Field("name", &AnimationEventInfo::name);
    registry.Record<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("length", &AnimatorState::length)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop)
        .Field("timeParameter", &AnimatorState::timeParameter)
        .Field("events", &AnimatorState::events);
    registry.Record<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    registry.Record<AnimatorLayer>("AnimatorLayer")
        .Field("name", &AnimatorLayer::name)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
    registry.Asset<AnimatorController>("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        // Set once the parameters are read, so the machine is checked at load.
        .Setter<std::vector<AnimatorLayer>>("layers", [](AnimatorController& c, const std::vector<AnimatorLayer>& layers) {
            c.layers = layers;
            try {
                c.Compile();
            } catch (const FieldError& e) {
                throw std::runtime_error(e.jsonPath() + ": " + e.what());
            }
        });
    registry.Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    registry.Record<LimbMotion>("LimbMotion")
        .Field("state", &LimbMotion::state)
        .Field("target", &LimbMotion::target)
        .Field("axis", &LimbMotion::axis)
        .Field("angle", &LimbMotion::angle, {-180, 180})
        .Field("lift", &LimbMotion::lift, {-10, 10})
        .Field("cycles", &LimbMotion::cycles, {0, 100})
        .Field("phase", &LimbMotion::phase, {0, 1});
    registry.Component<LimbSwing>("LimbSwing")
        .Field("animator", &LimbSwing::animator)
        .Field("motions", &LimbSwing::motions)
        .Field("blendSpeed", &LimbSwing::blendSpeed, {0, 1000});
}

}  // namespace engine
