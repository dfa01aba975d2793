/*
 * Runs a controller's state machine over two arrays that Rebind builds in the controller's own
 * order: values_ per parameter and layers_ per layer, so one index serves both sides. Mutating
 * calls go through EnsureRuntime first, which rebuilds these arrays when the controller no longer
 * fits them, while const calls only ask Live whether they are usable. Update moves each layer's
 * clock, looks for a transition when none is running, and gathers crossed events in a local list.
 * That list is handed to the components after the layer loop, because a handler may call back into
 * the animator and rebuild layers_.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/base/Log.h"
#include "engine/content/ContentError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
const char* TypeText(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// A very long frame over a very short looping clip could cross its events
// thousands of times; nobody can watch more than this many loops per frame.
constexpr double kMaxLoopsPerStep = 64.0;
}  // namespace

// Rebinds even when the same controller is passed again, so the call restarts playback and retries
// a controller that failed to compile.
void Animator::SetController(AnimatorController* c) {
    controller = c;
    Rebind();
}

// The pointer comparison and the layer count guard the indexing elsewhere: a non-null result means
// layers_ has an entry for each layer of the controller.
const AnimatorController* Animator::Live() const {
    const AnimatorController* c = controller.Get();
    return c && c == runtimeFor_ && c->IsCompiled() && layers_.size() == c->layers.size() ? c : nullptr;
}

void Animator::EnsureRuntime() {
    const AnimatorController* c = controller.Get();
    // Without this early return a controller that cannot compile would be compiled and logged
    // again on every Update and every setter call.
    if (c && c == runtimeFor_ && compileFailed_) return;  // reported once already
    if (c != runtimeFor_ || (c && (!c->IsCompiled() || layers_.size() != c->layers.size()))) Rebind();
}

void Animator::Rebind() {
    AnimatorController* c = controller.Get();
    runtimeFor_ = c;
    compileFailed_ = false;
    // Cleared before any early return, so a null or failing controller leaves no values or layers
    // from the previous one.
    values_.clear();
    layers_.clear();
    if (!c) return;
    if (!c->IsCompiled()) {
        try {
            c->Compile();
        } catch (const FieldError& e) {
            compileFailed_ = true;
            Log::Error((c->assetPath().empty() ? std::string("AnimatorController") : c->assetPath()) + ": " + e.jsonPath() + ": " + e.what(), this);
            return;
        }
    }
    // The order must match the controller's parameters, since the indices stored by Compile are
    // used directly on values_.
    for (const auto& p : c->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& layer : c->layers) {
        LayerRuntime l;
        l.current.state = layer.defaultIndex;
        layers_.push_back(l);
    }
}

const AnimatorParameter* Animator::Parameter(std::string_view name, AnimatorParameterType type, bool write) const {
    const AnimatorController* c = Live();
    if (!c) {
        Log::Warning("Animator is not playing an AnimatorController", this);
        return nullptr;
    }
    const int i = c->FindParameter(name);
    if (i < 0) {
        Log::Warning("Parameter '" + std::string(name) + "' does not exist.", this);
        return nullptr;
    }
    const AnimatorParameter& p = c->parameters[i];
    // GetBool may read a trigger, but SetBool on a trigger is refused with a warning; triggers are
    // written through SetTrigger and ResetTrigger.
    const bool readTriggerAsBool = !write && type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger;
    if (p.type != type && !readTriggerAsBool) {
        Log::Warning("Parameter '" + std::string(name) + "' is a " + TypeText(p.type) + ", not a " + TypeText(type) +
                         ".",
                     this);
        return nullptr;
    }
    return &p;
}

const Animator::ParameterValue* Animator::ValueOf(std::string_view name, AnimatorParameterType type, bool write) const {
    const AnimatorParameter* p = Parameter(name, type, write);
    // The parameter's offset in the controller's array is its index in values_. Live cannot be
    // null here, because Parameter has already returned an entry from it.
    return p ? &values_[static_cast<size_t>(p - Live()->parameters.data())] : nullptr;
}

// Setters build the runtime on demand, so a parameter can be set before the first Update. The
// const_cast is sound because this method is itself non-const.
Animator::ParameterValue* Animator::Value(std::string_view name, AnimatorParameterType type) {
    EnsureRuntime();
    return const_cast<ParameterValue*>(ValueOf(name, type, true));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = Value(name, AnimatorParameterType::Bool)) v->b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = Value(name, AnimatorParameterType::Float)) v->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = Value(name, AnimatorParameterType::Int)) v->i = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* v = Value(name, AnimatorParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = Value(name, AnimatorParameterType::Trigger)) v->b = false;
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* v = ValueOf(name, AnimatorParameterType::Bool, false);
    return v && v->b;
}
float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* v = ValueOf(name, AnimatorParameterType::Float, false);
    return v ? v->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* v = ValueOf(name, AnimatorParameterType::Int, false);
    return v ? v->i : 0;
}
// Asks the controller directly instead of Live, so it answers without a warning even before the
// controller has been compiled.
bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* c = controller.Get();
    return c && c->FindParameter(name) >= 0;
}

bool Animator::LayerIndexOk(int layer) const {
    const AnimatorController* c = Live();
    return c && layer >= 0 && static_cast<size_t>(layer) < c->layers.size();
}

// Returns the layer that holds the state, or -1. A negative layer searches from layer 0 and takes
// the first match; an explicit layer is never replaced by another one that has the state.
int Animator::LayerOf(std::string_view stateName, int layer) const {
    const AnimatorController* c = Live();
    if (!c) return -1;
    if (layer >= 0) return LayerIndexOk(layer) && c->layers[layer].FindState(stateName) >= 0 ? layer : -1;
    for (size_t i = 0; i < c->layers.size(); ++i)
        if (c->layers[i].FindState(stateName) >= 0) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view stateName, int layer) const { return LayerOf(stateName, layer) >= 0; }

int Animator::layerCount() const {
    const AnimatorController* c = Live();
    return c ? static_cast<int>(c->layers.size()) : 0;
}

// Callers must have a live controller, a layer in range and a state index that is not -1; nothing
// is checked here.
const AnimatorState& Animator::StateOf(int layer, const Playback& p) const {
    return Live()->layers[layer].states[p.state];
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    EnsureRuntime();
    const int li = LayerOf(stateName, layer);
    if (li < 0) {
        Log::Warning("Animator has no state \"" + std::string(stateName) + "\"", this);
        return;
    }
    LayerRuntime& l = layers_[li];
    l.current.state = Live()->layers[li].FindState(stateName);
    // Playback time is kept in seconds, so 0.5 on a state of length 0.8 starts at 0.4.
    l.current.time = static_cast<double>(normalizedTime) * StateOf(li, l.current).length;
    l.current.fresh = true;
    // A blend in progress is dropped, and the played state becomes current at once.
    l.inTransition = false;
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer) {
    EnsureRuntime();
    const int li = LayerOf(stateName, layer);
    if (li < 0) {
        Log::Warning("Animator has no state \"" + std::string(stateName) + "\"", this);
        return;
    }
    // A temporary transition without conditions, so starting it consumes no trigger.
    // StartTransition copies what it needs, which lets this local go out of scope.
    AnimatorTransition t;
    t.fromIndex = layers_[li].current.state;
    t.toIndex = Live()->layers[li].FindState(stateName);
    t.duration = std::max(0.0f, durationSeconds);
    StartTransition(li, t);
    // With no duration the target becomes current immediately. It is still fresh, so an event at
    // time 0 is picked up by the next Update.
    if (t.duration <= 0.0f) FinishTransition(layers_[li]);
}

// The division relies on Compile rejecting lengths that are not above 0. At 1.2 seconds into a
// state of length 0.8 the result is 1.5.
float Animator::NormalizedTime(int layer, const Playback& p) const {
    return static_cast<float>(p.time / StateOf(layer, p).length);
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    if (p.state < 0) return info;
    const AnimatorState& s = StateOf(layer, p);
    info.valid = true;
    info.name = s.name;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    info.normalizedTime = NormalizedTime(layer, p);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return LayerIndexOk(layer) ? Info(layer, layers_[layer].current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return IsInTransition(layer) ? Info(layer, layers_[layer].next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return LayerIndexOk(layer) && layers_[layer].inTransition; }

bool Animator::IsPlaying(std::string_view stateName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (GetCurrentAnimatorStateInfo(i).IsName(stateName) || GetNextAnimatorStateInfo(i).IsName(stateName))
            return true;
    return false;
}

// A layer in transition is not finished, even if the state being left has passed its end. Looping
// states never finish.
bool Animator::HasFinished(int layer) const {
    if (IsInTransition(layer)) return false;
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(layer);
    return info.valid && !info.loop && info.normalizedTime >= 1.0f;
}

int Animator::GetCurrentAnimatorClipInfoCount(int layer) const {
    if (!LayerIndexOk(layer)) return 0;
    return StateOf(layer, layers_[layer].current).clip.empty() ? 0 : 1;
}

// Moves one playback and appends the names of the events it passes. The fresh flag is used up by
// the first call, even when a parameter drives the time.
void Animator::Advance(int layer, Playback& p, double seconds, std::vector<std::string>& events) {
    const AnimatorState& s = StateOf(layer, p);
    const bool fresh = p.fresh;
    p.fresh = false;
    if (s.timeParameterIndex >= 0) {
        // Driven by a parameter: the clock plays no part and no events are crossed.
        p.time = static_cast<double>(values_[s.timeParameterIndex].f) * s.length;
        return;
    }
    const double from = p.time;
    double to = from + seconds * s.speed;
    // With a length of 0.01 and a one second step at speed 1, time moves by 0.64 and the rest of
    // the step is dropped.
    if (s.loop) to = std::min(to, from + kMaxLoopsPerStep * s.length);
    p.time = to;
    if (s.events.empty()) return;
    // The range excludes its start and includes its end, so an event exactly on a frame boundary
    // is reported by one step and not again by the next. A fresh playback includes its start, or
    // events at time 0 would be lost.
    auto crossed = [&](double t) { return (fresh ? t >= from : t > from) && t <= to; };
    if (!s.loop) {
        for (const auto& e : s.events)
            if (crossed(e.time)) events.push_back(e.name);
        return;
    }
    // Each loop touched by the step is tried. With length 0.8, an event at 0.2 and a step from 0.7
    // to 1.1, loops 0 and 1 give 0.2 and 1.0, and only 1.0 is crossed. Within a loop, events keep
    // their list order.
    const double first = std::floor(from / s.length), last = std::floor(to / s.length);
    for (double k = first; k <= last; k += 1.0)
        for (const auto& e : s.events)
            if (crossed(k * s.length + e.time)) events.push_back(e.name);
}

// All conditions must hold, and an empty list holds. Triggers are only read here; StartTransition
// clears them once the transition is really taken.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    const AnimatorController* c = Live();
    for (const auto& cond : t.conditions) {
        const AnimatorParameter& p = c->parameters[cond.parameterIndex];
        const ParameterValue& v = values_[cond.parameterIndex];
        const float number = p.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        // Equals and NotEqual compare whole numbers, so a threshold of 2.6 is treated as 3.
        const int whole = static_cast<int>(std::lround(cond.threshold));
        bool ok = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = number > cond.threshold; break;
            case AnimatorConditionMode::Less: ok = number < cond.threshold; break;
            case AnimatorConditionMode::Equals: ok = v.i == whole; break;
            case AnimatorConditionMode::NotEqual: ok = v.i != whole; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(int layer, const AnimatorTransition& t, float before, float after, bool fresh) const {
    if (!t.hasExitTime) return true;
    if (StateOf(layer, layers_[layer].current).loop && t.exitTime < 1.0f) {
        // A looping state offers the transition once per loop, at that fraction.
        const double b = static_cast<double>(before) - t.exitTime, a = static_cast<double>(after) - t.exitTime;
        // Shifting by the exit time turns each offer into a whole number. For exit time 0.75, a
        // step from 0.7 to 0.8 goes from -0.05 to 0.05, so the floor rises from -1 to 0; 1.7 to
        // 1.8 passes the next one.
        if (std::floor(a) > std::floor(b)) return true;
        // A playback that starts exactly on the exit time, such as Play at 0.75, crosses nothing
        // by the floor test, so it is accepted here once.
        return fresh && b >= 0.0 && b == std::floor(b);
    }
    // Otherwise the offer stays open after the exit time, so a condition that becomes true later
    // can still take it.
    return after >= t.exitTime;
}

const AnimatorTransition* Animator::FindTransition(int layer, float before, float after, bool fresh) const {
    const AnimatorLayer& def = Live()->layers[layer];
    const int current = layers_[layer].current.state;
    // Transitions from any state are looked at first, then the current state's, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : def.transitions) {
            const bool any = t.fromIndex < 0;
            if (pass == 0 ? !any : (any || t.fromIndex != current)) continue;
            // Otherwise a condition that stays true would keep restarting the state it has already
            // led to.
            if (any && t.toIndex == current && !t.canTransitionToSelf) continue;
            // The first match wins. A trigger whose exit time has not come yet stays set and
            // waits.
            if (ConditionsHold(t) && ExitTimeReached(layer, t, before, after, fresh)) return &t;
        }
    }
    return nullptr;
}

// Clears the triggers the transition used. Layers share values_ and run in index order, so a later
// layer in the same Update already sees them unset.
void Animator::StartTransition(int layer, const AnimatorTransition& t) {
    const AnimatorController* c = Live();
    for (const auto& cond : t.conditions)
        if (c->parameters[cond.parameterIndex].type == AnimatorParameterType::Trigger)
            values_[cond.parameterIndex].b = false;
    LayerRuntime& l = layers_[layer];
    l.next = Playback{t.toIndex, 0.0, true};
    l.inTransition = true;
    l.transitionElapsed = 0.0f;
    l.transitionDuration = t.duration;
}

void Animator::FinishTransition(LayerRuntime& l) {
    // The target keeps the time it gathered during the blend and does not restart. The copy must
    // come before next is reset.
    l.current = l.next;
    l.inTransition = false;
    l.next = Playback{};
}

void Animator::Update(float deltaTime) {
    EnsureRuntime();
    if (!Live()) return;
    // Negative time or speed counts as 0, so playback never runs backwards.
    const double step = static_cast<double>(std::max(0.0f, deltaTime)) * std::max(0.0f, speed);
    std::vector<std::string> events;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        LayerRuntime& l = layers_[i];
        // Read before Advance, which clears the flag; FindTransition still needs it for exit times
        // at the starting point.
        const bool fresh = l.current.fresh;
        const float before = NormalizedTime(i, l.current);
        Advance(i, l.current, step, events);
        const float after = NormalizedTime(i, l.current);
        if (l.inTransition) {
            Advance(i, l.next, step, events);
            // The animator's speed scales the blend, but a state's own speed does not: at speed 2,
            // a 0.05 second frame completes a 0.1 second transition.
            l.transitionElapsed += static_cast<float>(step);
            if (l.transitionElapsed >= l.transitionDuration) FinishTransition(l);
        } else if (const AnimatorTransition* t = FindTransition(i, before, after, fresh)) {
            StartTransition(i, *t);
            if (t->duration <= 0.0f) {
                // A step of zero seconds reports the target's events at time 0 in this same frame,
                // before it becomes current.
                Advance(i, l.next, 0.0, events);
                FinishTransition(l);
            }
        }
    }
    Deliver(events);
}

void Animator::Deliver(const std::vector<std::string>& events) {
    if (events.empty() || !gameObject().activeInHierarchy()) return;
    // Handlers may add components or switch them off; take the list first.
    std::vector<Ref<Component>> targets;
    for (const auto& c : gameObject().components()) targets.emplace_back(c.get());
    // Every component gets one event before the next event is sent. Each is looked up again every
    // time, so one switched off by an earlier handler misses the rest.
    for (const auto& name : events)
        for (const auto& ref : targets)
            if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) c->OnAnimationEvent(name);
}

void Animator::Awake() {
    world().GetSystem<AnimatorSystem>();
    // The getters never build the runtime themselves, so doing it here lets them answer before the
    // first Update.
    EnsureRuntime();
}

void Animator::OnEnable() {
    // The flag is false on the first enable, so parameters and states set before then are kept.
    if (wasDisabled_ && !keepAnimatorStateOnDisable) Rebind();
    wasDisabled_ = false;
    world().GetSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    world().GetSystem<AnimatorSystem>().Remove(*this);
}

}  // namespace engine
