/*
 * Turns the names in an authored state machine into indices and rejects machines that an Animator
 * could not run. Compile checks the parameters first, then each layer, whose states are checked
 * before the transitions that refer to them. Lookups are linear and return the first match, and
 * the indices found are stored in the checked records for use at run time. The first fault throws
 * a FieldError and leaves the controller marked as not compiled.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/content/ContentError.h"

namespace engine {

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

namespace {

// Takes the path first, while FieldError takes the message first. Being noreturn, it lets callers
// use an index after the check without an else branch.
[[noreturn]] void Fail(const std::string& path, const std::string& message) { throw FieldError(message, path); }

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Stores the parameter's index and checks that the mode fits its type. Animator relies on this
// pairing: it reads the flag, the integer or the float by mode without checking again.
void CheckCondition(AnimatorCondition& c, const AnimatorController& controller, const std::string& path) {
    c.parameterIndex = controller.FindParameter(c.parameter);
    if (c.parameterIndex < 0) Fail(path + "/parameter", "unknown parameter " + Quote(c.parameter));
    const AnimatorParameterType type = controller.parameters[c.parameterIndex].type;
    const bool flagParam = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool flagMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
    // Equals and NotEqual need an Int, while Greater and Less accept Int or Float. A Float with
    // Equals fails on this flag, and a Bool with Greater fails because only one of the two flag
    // tests is true.
    const bool intMode = c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual;
    // A trigger is only ever waited for; "not set" would fire on every frame
    // and never consume it.
    if (flagParam != flagMode || (intMode && type != AnimatorParameterType::Int) ||
        (type == AnimatorParameterType::Trigger && c.mode == AnimatorConditionMode::IfNot))
        Fail(path + "/mode", "the mode does not suit parameter " + Quote(c.parameter));
}

void CheckLayer(AnimatorLayer& layer, const AnimatorController& controller, const std::string& path) {
    if (layer.states.empty()) Fail(path + "/states", "a layer needs at least one state");
    std::set<std::string> names;
    for (size_t i = 0; i < layer.states.size(); ++i) {
        AnimatorState& s = layer.states[i];
        const std::string spath = path + "/states/" + std::to_string(i);
        if (s.name.empty()) Fail(spath + "/name", "a state needs a name");
        if (!names.insert(s.name).second) Fail(spath + "/name", "duplicate state " + Quote(s.name));
        // Written as a negated comparison so that NaN is rejected too. Animator divides by the
        // length, so zero must not get through.
        if (!(s.length > 0.0f)) Fail(spath + "/length", "a state's length must be above 0");
        if (!(s.speed >= 0.0f)) Fail(spath + "/speed", "a state's speed must not be negative");
        // Reset first because Compile may run again after timeParameter was emptied; -1 means the
        // clock drives the state.
        s.timeParameterIndex = -1;
        if (!s.timeParameter.empty()) {
            s.timeParameterIndex = controller.FindParameter(s.timeParameter);
            if (s.timeParameterIndex < 0 || controller.parameters[s.timeParameterIndex].type != AnimatorParameterType::Float)
                Fail(spath + "/timeParameter", Quote(s.timeParameter) + " is not a float parameter");
        }
        for (size_t k = 0; k < s.events.size(); ++k) {
            const std::string epath = spath + "/events/" + std::to_string(k);
            if (s.events[k].name.empty()) Fail(epath + "/name", "an event needs a name");
            // Both ends are allowed, so an event may sit exactly at the end of the state.
            if (s.events[k].time < 0.0f || s.events[k].time > s.length)
                Fail(epath + "/time", "an event's time must lie within the state's length");
        }
    }
    // Index 0 is valid for an empty name because a layer without states was rejected above.
    layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
    if (layer.defaultIndex < 0) Fail(path + "/defaultState", "unknown state " + Quote(layer.defaultState));

    for (size_t i = 0; i < layer.transitions.size(); ++i) {
        AnimatorTransition& t = layer.transitions[i];
        const std::string tpath = path + "/transitions/" + std::to_string(i);
        // The value -1 stands both for any state and for a name that was not found, so the next
        // check must compare the name again to tell them apart.
        t.fromIndex = t.from == kAnyState ? -1 : layer.FindState(t.from);
        if (t.from != kAnyState && t.fromIndex < 0) Fail(tpath + "/from", "unknown state " + Quote(t.from));
        t.toIndex = layer.FindState(t.to);
        if (t.toIndex < 0) Fail(tpath + "/to", "unknown state " + Quote(t.to));
        for (size_t k = 0; k < t.conditions.size(); ++k)
            CheckCondition(t.conditions[k], controller, tpath + "/conditions/" + std::to_string(k));
        if (t.exitTime < 0.0f) Fail(tpath + "/exitTime", "the exit time must not be negative");
        if (t.duration < 0.0f) Fail(tpath + "/duration", "the duration must not be negative");
        // Without a condition or an exit time the transition would fire on
        // every frame; from any state it could never be left again.
        if (t.conditions.empty() && (!t.hasExitTime || t.fromIndex < 0))
            Fail(tpath + "/conditions", t.fromIndex < 0 ? "a transition from any state needs a condition"
                                                        : "a transition needs a condition or an exit time");
    }
}

}  // namespace

void AnimatorController::Compile() {
    // Cleared before the checks, so a throw after an edit cannot leave an earlier success
    // standing. Indices written before the throw remain, but the flag keeps an Animator from using
    // them.
    compiled_ = false;
    std::set<std::string> names;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string path = "/parameters/" + std::to_string(i);
        if (parameters[i].name.empty()) Fail(path + "/name", "a parameter needs a name");
        if (!names.insert(parameters[i].name).second)
            Fail(path + "/name", "duplicate parameter " + Quote(parameters[i].name));
    }
    if (layers.empty()) Fail("/layers", "a controller needs at least one layer");
    // Parameters must have passed by now, since conditions and time parameters are resolved
    // against them by name.
    for (size_t i = 0; i < layers.size(); ++i) CheckLayer(layers[i], *this, "/layers/" + std::to_string(i));
    compiled_ = true;
}

}  // namespace engine
