#pragma once
// Animator: runs an AnimatorController on its object. Parameters are set by
// name; each frame (the animation hook of the frame loop) the layers advance,
// transitions whose conditions hold start, triggers they use are consumed, and
// animation events crossed on the way reach OnAnimationEvent of every active
// and enabled component on this object.
//
// Unknown parameter names log a warning and change nothing, as do parameters
// set with the wrong type. Disabling the animator (or its object) and enabling
// it again returns it to the default states and parameter values unless
// keepAnimatorStateOnDisable is set.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

struct AnimatorStateInfo {
    bool valid = false;
    std::string name;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    // Whole plays so far plus the fraction of the current one; 1 at the end
    // of a non-looping state, which keeps counting past 1.
    float normalizedTime = 0.0f;

    bool IsName(std::string_view stateName) const { return valid && name == stateName; }
};

class Animator : public Component {
public:
    // Authored.
    Ref<AnimatorController> controller;
    float speed = 1.0f;
    bool keepAnimatorStateOnDisable = false;

    void SetController(AnimatorController* c);

    // Parameters.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;  // also tells whether a trigger is set
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // States. layer -1 plays the state on whichever layer has it.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void CrossFade(std::string_view stateName, float durationSeconds, int layer = -1);
    bool HasState(std::string_view stateName, int layer = -1) const;
    int layerCount() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // invalid outside a transition
    bool IsInTransition(int layer) const;
    // The state is the current one (or the one being blended to) on some layer.
    bool IsPlaying(std::string_view stateName) const;
    // The current state of the layer, outside any transition, has played to its end.
    bool HasFinished(int layer) const;
    // How many clips the layer's current state plays (0 for an empty state).
    int GetCurrentAnimatorClipInfoCount(int layer) const;

    // Back to the default states at time 0 and the default parameter values.
    void Rebind();
    // Advances the animator now by deltaTime seconds (0 evaluates transitions
    // and events at the present time). The frame loop calls this each frame.
    using Component::Update;
    void Update(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0.0;      // seconds into the state
        bool fresh = true;      // events and exit times at the start time still count
    };
    struct LayerRuntime {
        Playback current;
        Playback next;
        bool inTransition = false;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
    };

    const AnimatorParameter* Parameter(std::string_view name, AnimatorParameterType type, bool write) const;
    const ParameterValue* ValueOf(std::string_view name, AnimatorParameterType type, bool write) const;
    ParameterValue* Value(std::string_view name, AnimatorParameterType type);
    const AnimatorState& StateOf(int layer, const Playback& p) const;
    void EnsureRuntime();
    // The controller the runtime was built for, or null (none, gone, or not compilable).
    const AnimatorController* Live() const;
    bool LayerIndexOk(int layer) const;
    int LayerOf(std::string_view stateName, int layer) const;
    AnimatorStateInfo Info(int layer, const Playback& p) const;
    float NormalizedTime(int layer, const Playback& p) const;
    void Advance(int layer, Playback& p, double seconds, std::vector<std::string>& events);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(int layer, const AnimatorTransition& t, float before, float after, bool fresh) const;
    const AnimatorTransition* FindTransition(int layer, float before, float after, bool fresh) const;
    void StartTransition(int layer, const AnimatorTransition& t);
    void FinishTransition(LayerRuntime& l);
    void Deliver(const std::vector<std::string>& events);

    std::vector<ParameterValue> values_;
    std::vector<LayerRuntime> layers_;
    const AnimatorController* runtimeFor_ = nullptr;  // compared only, never followed
    bool compileFailed_ = false;
    bool wasDisabled_ = false;
};

}  // namespace engine
