/*
 * Reads and writes named parameters, sending "_Color" to the color field and other names to the
 * lists, where a linear search finds them.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr std::string_view kColor = "_Color";
}

bool Material::HasProperty(std::string_view property) const {
    return property == kColor || FindProperty(floats, property) || FindProperty(vectors, property);
}

float Material::GetFloat(std::string_view property) const {
    const float* v = FindProperty(floats, property);
    return v ? *v : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) { SetProperty(floats, property, value); }

glm::vec4 Material::GetVector(std::string_view property) const {
    if (property == kColor) return color;
    const glm::vec4* v = FindProperty(vectors, property);
    return v ? *v : glm::vec4(0.0f);
}

void Material::SetVector(std::string_view property, const glm::vec4& value) {
    // Keeps a second "_Color" out of vectors, where GetVector would not look for it.
    if (property == kColor)
        color = value;
    else
        SetProperty(vectors, property, value);
}

}  // namespace engine
