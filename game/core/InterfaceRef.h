#pragma once
// InterfaceRef<I>: a Ref to a component seen through one of its interfaces.
// Reads null once the component is destroyed, like Ref, for interfaces that
// are not themselves engine objects (a dinosaur seen by the keeper's folder,
// which may not name the dinosaur's class).
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

template <class I> class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // Null unless target is a component.
    InterfaceRef(I* target) { Reset(target); }

    void Reset(I* target = nullptr) {
        auto* component = dynamic_cast<engine::Component*>(target);
        ref_.Reset(component);
        ptr_ = component ? target : nullptr;
    }
    I* Get() const { return ref_ ? ptr_ : nullptr; }
    engine::Component* component() const { return ref_.Get(); }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const InterfaceRef& o) const { return Get() == o.Get(); }
    bool operator==(const I* p) const { return Get() == p; }

private:
    engine::Ref<engine::Component> ref_;
    I* ptr_ = nullptr;
};

}  // namespace game
