#pragma once
// AnimatorController: the authored state machine an Animator runs, a data
// asset of its own file. Parameters (bool, float, int, trigger) with defaults;
// one or more layers, each with states (clip length, looping, speed, named
// events at times) and transitions (conditions on parameters, an optional
// exit time, a duration in seconds).
//
//   { "parameters": [ {"name": "isMoving", "type": "Bool"} ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Idle",
//       "states": [ {"name": "Idle", "loop": true},
//                   {"name": "Walk", "clip": "walk", "length": 0.8, "loop": true,
//                    "events": [ {"time": 0.2, "name": "PlayLeft"} ]} ],
//       "transitions": [ {"from": "Idle", "to": "Walk", "duration": 0.1,
//                         "conditions": [ {"parameter": "isMoving", "mode": "If"} ]},
//                        {"from": "AnyState", "to": "Jump",
//                         "conditions": [ {"parameter": "Jump", "mode": "If"} ]} ] } ] }
//
// States and parameters are named; Compile resolves the names once and checks
// that the machine can run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/DataAsset.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;  // set by Compile
};

struct AnimationEventInfo {
    float time = 0.0f;  // seconds into the state's clip
    std::string name;   // delivered to OnAnimationEvent of the object's components
};

struct AnimatorState {
    std::string name;
    std::string clip;     // the motion shown; empty for an empty state
    float length = 1.0f;  // seconds of one play through
    float speed = 1.0f;
    bool loop = false;
    // A float parameter that sets the normalized time instead of the clock
    // (a bar or a ring whose animation shows a value).
    std::string timeParameter;
    std::vector<AnimationEventInfo> events;
    int timeParameterIndex = -1;  // set by Compile
};

inline constexpr std::string_view kAnyState = "AnyState";

struct AnimatorTransition {
    std::string from;  // a state, or "AnyState"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
    float duration = 0.0f;  // seconds
    bool canTransitionToSelf = false;  // for transitions from any state
    int fromIndex = -1;  // set by Compile; -1 from any state
    int toIndex = -1;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultIndex = 0;  // set by Compile

    int FindState(std::string_view stateName) const;  // -1 when missing
};

class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view parameterName) const;  // -1 when missing

    // Resolves the names and checks the machine; throws FieldError with the
    // JSON path of the first fault. Call again after changing the fields.
    void Compile();
    bool IsCompiled() const { return compiled_; }

private:
    bool compiled_ = false;
};

}  // namespace engine
