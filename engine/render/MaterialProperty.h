#pragma once
// A named shader value ("_Clip" = 0.3, "_Tiling" = (1, 4, 0, 0)) and the
// lookups materials and property blocks share. Lists stay short, so they are
// searched in order.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

template <class T> struct MaterialProperty {
    std::string name;
    T value{};
};
using MaterialFloat = MaterialProperty<float>;
using MaterialVector = MaterialProperty<glm::vec4>;

template <class T> const T* FindProperty(const std::vector<MaterialProperty<T>>& list, std::string_view name) {
    for (const auto& p : list)
        if (p.name == name) return &p.value;
    return nullptr;
}

template <class T> void SetProperty(std::vector<MaterialProperty<T>>& list, std::string_view name, const T& value) {
    for (auto& p : list)
        if (p.name == name) {
            p.value = value;
            return;
        }
    list.push_back({std::string(name), value});
}

}  // namespace engine
