#pragma once
// BindMethod: registers "Type.Method" for authored bindings (a button's click
// list, a tutorial step's actions) as a call of a member function of T on
// the binding's target: the component itself, or the first T on a target
// object. A target without one is refused with "<name>: <target> has no
// <Type>"; a method
// taking one argument gets the binding's argument, of the matching kind. A
// result the method returns is dropped.
#include <stdexcept>
#include <string>
#include <type_traits>

#include <glm/vec3.hpp>

#include "engine/content/Binding.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace bind_detail {

template <class T> T& Target(const std::string& name, Object& target) {
    if (auto* typed = dynamic_cast<T*>(&target)) return *typed;
    if (auto* object = dynamic_cast<GameObject*>(&target))
        if (auto* typed = object->GetComponent<T>()) return *typed;
    throw std::invalid_argument(name + ": " + target.DisplayName() + " has no " + name.substr(0, name.find('.')));
}

template <class A> constexpr MethodRegistry::ArgKind KindOf() {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Plain, bool>) return MethodRegistry::ArgKind::Bool;
    else if constexpr (std::is_same_v<Plain, int>) return MethodRegistry::ArgKind::Int;
    else if constexpr (std::is_same_v<Plain, float>) return MethodRegistry::ArgKind::Float;
    else if constexpr (std::is_same_v<Plain, std::string>) return MethodRegistry::ArgKind::String;
    else if constexpr (std::is_same_v<Plain, glm::vec3>) return MethodRegistry::ArgKind::Vector3;
    else static_assert(sizeof(A) == 0, "a bound method takes bool, int, float, std::string or glm::vec3");
}

}  // namespace bind_detail

// T is the component looked for; the method may be one T inherits.
template <class T, class C, class R> void BindMethod(const std::string& name, R (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>, "the method must be one of T's");
    MethodRegistry::Register(name, MethodRegistry::ArgKind::None, [name, method](Object& target, const BindingArg&) {
        (static_cast<C&>(bind_detail::Target<T>(name, target)).*method)();
    });
}

template <class T, class C, class R, class A> void BindMethod(const std::string& name, R (C::*method)(A)) {
    static_assert(std::is_base_of_v<C, T>, "the method must be one of T's");
    using Plain = std::remove_cvref_t<A>;
    MethodRegistry::Register(name, bind_detail::KindOf<A>(), [name, method](Object& target, const BindingArg& arg) {
        C& typed = bind_detail::Target<T>(name, target);
        const Plain* value = std::get_if<Plain>(&arg);
        if (!value) throw std::invalid_argument(name + " needs an argument of its kind");
        (typed.*method)(*value);
    });
}

}  // namespace engine
