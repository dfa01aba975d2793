#pragma once
// Named sections of the game's observable state, collected into one JSON
// object by the headless driver's dump and trace. Each subsystem adds its own
// section (for example "keeper") and removes it when it goes away.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class StateReport {
public:
    using Section = std::function<nlohmann::json()>;
    static void Set(const std::string& name, Section section);
    static void Remove(const std::string& name);
    static void Clear();
    // Every section's current value, by name.
    static nlohmann::json Collect();
};

}  // namespace engine
