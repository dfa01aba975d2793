#include "engine/content/Binding.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::map<std::string, MethodRegistry::Method>& Methods() {
    static std::map<std::string, MethodRegistry::Method> methods;
    return methods;
}
}  // namespace

void CallbackList::Invoke() const {
    // Copy: a binding may change the list it belongs to.
    auto copy = bindings;
    for (auto& b : copy) {
        Object* target = b.target.Get();
        if (!target) continue;
        const auto* m = MethodRegistry::Find(b.method);
        if (!m) {
            Log::Error("Unknown bound method " + b.method, target);
            continue;
        }
        // One bad binding (a target of the wrong kind) must not stop the rest.
        try {
            m->call(*target, b.argument);
        } catch (const std::exception& e) {
            Log::Error("Bound method " + b.method + " failed: " + e.what(), target);
        }
    }
}

void MethodRegistry::Register(const std::string& name, ArgKind argKind, Call call) {
    Methods()[name] = Method{name, argKind, std::move(call)};
}

const MethodRegistry::Method* MethodRegistry::Find(const std::string& name) {
    auto it = Methods().find(name);
    return it == Methods().end() ? nullptr : &it->second;
}

const std::map<std::string, MethodRegistry::Method>& MethodRegistry::All() { return Methods(); }

}  // namespace engine
