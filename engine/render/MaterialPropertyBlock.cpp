/*
 * Reads overrides with a zero fallback; a caller that must tell an unset value from a stored zero
 * uses FindFloat or FindVector.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    const float* v = FindFloat(name);
    return v ? *v : 0.0f;
}

glm::vec4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    const glm::vec4* v = FindVector(name);
    return v ? *v : glm::vec4(0.0f);
}

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    vectors_.clear();
}

}  // namespace engine
