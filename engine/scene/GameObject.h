#pragma once
// GameObject: a named node of the scene with a Transform and ordered components.
// Objects in a scene own their children; root objects are owned by their scene.
// Objects with no scene are templates: they never receive lifecycle calls and
// are only copied with Instantiate.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new object at the root of the world's active scene (or under parent).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // A template object that belongs to no scene.
    static std::unique_ptr<GameObject> CreateTemplate(std::string name);
    // A new child of this object (a template child when this is a template).
    GameObject* CreateChild(std::string name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    World* world() const;
    bool IsTemplate() const { return scene_ == nullptr; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A descendant by "a/b/c" path of child names.
    GameObject* FindChild(std::string_view path) const;

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponentWithCloner(std::unique_ptr<Component> component, std::unique_ptr<Component> (*cloner)(const Component&));
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Scene queries over the current world.
    static GameObject* Find(std::string_view name);  // active objects only

    std::string DisplayName() const override { return name_; }
    std::string Path() const;  // "Root/Child/Grandchild"

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class Component;
    explicit GameObject(std::string name);

    // Recomputes activeInHierarchy for this subtree and runs the Awake,
    // OnEnable and OnDisable transitions.
    void RefreshActive();
    void SetSceneRecursive(Scene* scene);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

namespace detail {
template <class T> std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
}  // namespace detail

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    if constexpr (std::is_copy_constructible_v<T>)
        AddComponentWithCloner(std::move(c), &detail::CloneAs<T>);
    else
        AddComponentWithCloner(std::move(c), nullptr);
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
    if (!includeInactive && IsTemplate() && !activeSelf_) return;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_ && !o->IsTemplate()) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
