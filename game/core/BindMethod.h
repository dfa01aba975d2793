#pragma once
// Registers "Type.Method" for authored bindings: a method of component T
// without argument, refused with a clear error on a target of another kind.
#include <stdexcept>
#include <string>

#include "engine/content/Binding.h"

namespace game {

template <class T> void BindMethod(const std::string& name, void (T::*method)()) {
    engine::MethodRegistry::Register(name, engine::MethodRegistry::ArgKind::None,
                                     [name, method](engine::Object& target, const engine::BindingArg&) {
                                         auto* typed = dynamic_cast<T*>(&target);
                                         if (!typed) throw std::invalid_argument(name + ": the target has no such component");
                                         (typed->*method)();
                                     });
}

}  // namespace game
