/*
 * Builds the object tree and keeps activeInHierarchy_ in step with each object's own flag, its
 * parent and its scene. New objects are linked to their parent and scene first and then pass
 * through RefreshActive, which issues the lifecycle callbacks and recurses into the children.
 * Those callbacks can change components, children or the active state while it runs, so its loops
 * test the current state at each step.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// The Transform is put in directly, not through AddComponentWithCloner, so its back pointer and
// cloner are set by hand. It is the first component, and transform_ is valid from construction on.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->cloner_ = &detail::CloneAs<Transform>;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, so every object is still whole while its children go.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    World& w = World::Get();
    Scene& scene = w.ActiveScene();
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(obj));
    raw->RefreshActive();
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    // With neither scene nor parent the object stays inactive, so components added to it are not
    // woken.
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* GameObject::CreateChild(std::string name) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    raw->parent_ = this;
    raw->scene_ = scene_;
    children_.push_back(std::move(obj));
    raw->RefreshActive();
    return raw;
}

World* GameObject::world() const { return scene_ ? &scene_->world() : nullptr; }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " of " + name_ + " is outside 0-31");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // A root counts as having an active parent only while its scene is loaded.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && scene_->loaded_);
    // Destruction spreads downwards here: a child of an object being destroyed is marked too and
    // cannot become active.
    if (parent_ && parent_->destroying_) destroying_ = true;
    bool now = activeSelf_ && parentActive && !destroying_;
    if (now == activeInHierarchy_) {
        return;
    }
    // Stored before any callback runs, so a nested SetActive compares against the new state. If a
    // callback flips it back, the nested call does that work and the loop condition ends this one.
    activeInHierarchy_ = now;
    World* w = world();
    if (now) {
        // The index and the fresh size() allow for callbacks that add components. If Awake of the
        // second of three adds a fourth, AddComponentWithCloner wakes it at once, and this loop
        // later finds awoken_ set and does not wake it again.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroyPending()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (activeInHierarchy_ && c->enabled_ && !c->registered_ && !c->IsDestroyPending()) {
                w->Register(*c);
                c->OnEnable();
            }
        }
    } else {
        for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            // Done for unregistered components too, because routines go on running when a
            // component alone is disabled.
            c->StopAllRoutines();
            if (c->registered_) {
                w->Unregister(*c);
                c->OnDisable();
            }
        }
    }
    // A callback above may have flipped the state again; children follow what holds now.
    // Callbacks may also reparent children, so walk a snapshot and skip those that
    // left (SetParent refreshes them itself, as CreateChild does new ones).
    if (children_.empty()) return;
    if (children_.size() == 1) {
        // A single child needs no snapshot, as children_ is not read again after the call.
        children_[0]->RefreshActive();
        return;
    }
    std::vector<GameObject*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    for (GameObject* kid : kids)
        if (kid->parent_ == this) kid->RefreshActive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    // Only the pointers change here; the active state is not worked out again.
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

Component* GameObject::AddComponentWithCloner(std::unique_ptr<Component> component,
                                              std::unique_ptr<Component> (*cloner)(const Component&)) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    if (cloner) raw->cloner_ = cloner;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        // Set before the call, so that a refresh triggered inside Awake does not wake the
        // component twice. On an inactive object both callbacks wait for RefreshActive.
        raw->awoken_ = true;
        raw->Awake();
        if (activeInHierarchy_ && raw->enabled_ && !raw->registered_ && !raw->IsDestroyPending()) {
            world()->Register(*raw);
            raw->OnEnable();
        }
    }
    return raw;
}

// Walks one name per step: "Arm/Hand" first finds the child Arm, then looks for Hand below it. An
// empty path returns this object and a missing part gives null. Among siblings with the same name
// only the first is followed, even if the rest of the path exists under another.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::Current();
    return w ? w->Find(name) : nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

}  // namespace engine
