#pragma once
// Component: a piece of behaviour on a GameObject, driven by the World's frame loop.
//
// Lifecycle, per component:
//  - Awake: once, when its object is first active in the hierarchy (at creation,
//    at AddComponent on an active object, or at the object's first activation),
//    whether or not the component is enabled.
//  - OnEnable: each time it becomes active and enabled. Called right after Awake
//    for the same component, before the next component's Awake.
//  - Start: once, before its first Update. Components enabled during a frame's
//    start phase start in that phase; components enabled later in a frame
//    start at the beginning of the next frame (and get no Update before).
//  - FixedUpdate per physics step, Update per frame, LateUpdate after all updates.
//  - OnDisable: when it stops being active and enabled (including just before
//    its destruction). Deactivating the object also stops its routines;
//    disabling the component alone does not.
//  - OnDestroy: at the end of the frame in which Destroy was called, for
//    components that had their Awake.
// Objects activated inside a callback get their Awake/OnEnable immediately,
// within the call to SetActive/AddComponent/Instantiate.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

class Component : public Object {
public:
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return registered_; }

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Application events, sent to every active and enabled component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Trigger events from the physics layer.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Visibility changes from the rendering model.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // True for a component that acts on those two: where nothing draws
    // (World::drawn) visibility is worked out only for the
    // renderers whose object has such a component.
    virtual bool HearsVisibility() const { return false; }

    // Named events from the animator (footsteps and the like).
    virtual void OnAnimationEvent(std::string_view /*name*/) {}

    // Lookups on this component's object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Routines: run until their first suspension inside this call. A routine
    // ends when it returns, when it is stopped, when its object is deactivated
    // or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls: keep running while the object is inactive, end when the
    // component is destroyed.
    void Invoke(float seconds, std::function<void()> call);
    void InvokeRepeating(float seconds, float repeatRate, std::function<void()> call);
    void CancelInvoke();
    bool IsInvoking() const;

    std::string DisplayName() const override;
    // Name of the concrete class, for logs and content (set by the registry).
    virtual std::string TypeName() const;  // the class name without namespaces

    Cloner cloner() const { return cloner_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool registered_ = false;  // in the world's live list: active and enabled
    size_t liveIndex_ = 0;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
