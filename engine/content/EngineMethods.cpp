// The engine's own methods that authored bindings may call. Registering is
// a handful of map inserts; registering again replaces them with the same.
#include "engine/content/EngineMethods.h"

#include <stdexcept>

#include "engine/content/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void RegisterEngineMethods() {
    using ArgKind = MethodRegistry::ArgKind;
    // Lets a binding name either an object or one of its components and act on the owning object
    // in both cases. The handlers capture it by value because they are kept after this function
    // returns.
    auto objectOf = [](Object& target) -> GameObject& {
        if (auto* o = dynamic_cast<GameObject*>(&target)) return *o;
        if (auto* c = dynamic_cast<Component*>(&target)) return c->gameObject();
        throw std::invalid_argument(target.DisplayName() + " is not an object or a component");
    };
    // The argument must hold a bool, since std::get throws for any other alternative.
    MethodRegistry::Register("GameObject.SetActive", ArgKind::Bool, [objectOf](Object& target, const BindingArg& arg) {
        objectOf(target).SetActive(std::get<bool>(arg));
    });
    // An object that belongs to no world is left alone.
    MethodRegistry::Register("GameObject.Destroy", ArgKind::None, [objectOf](Object& target, const BindingArg&) {
        GameObject& o = objectOf(target);
        if (World* w = o.world()) w->Destroy(&o);
    });
    // Needs the component itself, so an object is refused rather than resolved through objectOf.
    MethodRegistry::Register("Component.SetEnabled", ArgKind::Bool, [](Object& target, const BindingArg& arg) {
        auto* c = dynamic_cast<Component*>(&target);
        if (!c) throw std::invalid_argument(target.DisplayName() + " is not a component");
        c->SetEnabled(std::get<bool>(arg));
    });
}

}  // namespace engine
