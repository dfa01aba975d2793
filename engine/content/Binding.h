#pragma once
// Authored callback lists: a button's click list, a purchase's completion
// actions, a tutorial step's actions. Each binding names a target object or
// component, a method from the MethodRegistry and an optional argument.
// Invoking the list calls the bindings in order and skips those whose target
// has been destroyed.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Object.h"

namespace engine {

using BindingArg = std::variant<std::monostate, bool, int, float, std::string, glm::vec3, Ref<Object>>;

struct Binding {
    Ref<Object> target;   // a GameObject or a Component
    std::string method;   // registered name, e.g. "GameObject.SetActive" or "TilePurchase.Purchase"
    BindingArg argument;
};

class CallbackList {
public:
    std::vector<Binding> bindings;

    void Invoke() const;
    bool Empty() const { return bindings.empty(); }
    size_t Count() const { return bindings.size(); }
};

// Methods that authored bindings may call, by "Type.Method" name. The call
// receives the target and the argument; it throws std::invalid_argument when
// the target or argument is of the wrong kind.
class MethodRegistry {
public:
    using Call = std::function<void(Object& target, const BindingArg& argument)>;
    enum class ArgKind { None, Bool, Int, Float, String, Vector3, Object };
    struct Method {
        std::string name;
        ArgKind argKind = ArgKind::None;
        Call call;
    };

    static void Register(const std::string& name, ArgKind argKind, Call call);
    static const Method* Find(const std::string& name);
    static const std::map<std::string, Method>& All();
};

}  // namespace engine
