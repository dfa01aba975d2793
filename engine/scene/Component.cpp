/*
 * Connects a component to its object and world: enabling, routines, delayed calls and names. The
 * world is reached through the object, so a component that is detached or on an object outside a
 * scene has none; methods that must work in that state test for it themselves instead of calling
 * world().
 */
#include "engine/scene/Component.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <stdexcept>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// A copy starts a fresh life: no object, no lifecycle calls made, no routines.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const {
    World* w = gameObject_ ? gameObject_->world() : nullptr;
    if (!w) throw std::logic_error("component " + DisplayName() + " is not in a scene");
    return *w;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; GameObject::RefreshActive reads it when the
    // object becomes active.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroyPending()) return;
    World& w = world();
    if (enabled && !registered_) {
        w.Register(*this);
        OnEnable();
    } else if (!enabled && registered_) {
        w.Unregister(*this);
        OnDisable();
    }
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // The caller gets an empty handle and the routine never runs.
    if (!IsAlive() || !gameObject_ || !gameObject_->activeInHierarchy()) return {};
    return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle to another component's routine is ignored.
    if (auto s = handle.Lock(); s && s->owner == this) world().StopRoutine(s);
}

void Component::StopAllRoutines() {
    if (routines_.empty()) return;
    // The list is moved out first, so changes to routines_ while a routine is being stopped cannot
    // disturb the loop.
    auto list = std::move(routines_);
    routines_.clear();
    World* w = gameObject_ ? gameObject_->world() : nullptr;
    for (auto& s : list)
        if (!s->done && w) w->StopRoutine(s);
}

void Component::Invoke(float seconds, std::function<void()> call) {
    World& w = world();
    w.AddDelayedCall({Token(), this, w.time().time + seconds, -1.0, std::move(call), false});
}

void Component::InvokeRepeating(float seconds, float repeatRate, std::function<void()> call) {
    World& w = world();
    // The rate is clamped to 0 or more, which keeps it apart from the -1.0 that Invoke passes. At
    // time 10, a delay of 2 makes the first call due at 12.
    w.AddDelayedCall({Token(), this, w.time().time + seconds, std::max(0.0f, repeatRate), std::move(call), false});
}

void Component::CancelInvoke() {
    if (World* w = gameObject_ ? gameObject_->world() : nullptr) w->CancelDelayedCalls(*this);
}

bool Component::IsInvoking() const {
    World* w = gameObject_ ? gameObject_->world() : nullptr;
    return w && w->HasDelayedCalls(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The text is copied before the buffer is freed. If demangling fails, the mangled name is
    // used.
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

std::string Component::DisplayName() const {
    std::string n = gameObject_ ? gameObject_->name() : std::string("<detached>");
    return n + " (" + TypeName() + ")";
}

}  // namespace engine
