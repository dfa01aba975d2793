#pragma once
// MaterialPropertyBlock: per-renderer overrides of material parameters, so
// that one shared material can show different values on different objects
// (an arrow's tiling that follows its length) without an instance each.
#include <string_view>
#include <vector>

#include "engine/render/MaterialProperty.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { SetProperty(floats_, name, value); }
    void SetVector(std::string_view name, const glm::vec4& value) { SetProperty(vectors_, name, value); }
    void SetColor(std::string_view name, const glm::vec4& value) { SetVector(name, value); }
    const float* FindFloat(std::string_view name) const { return FindProperty(floats_, name); }
    const glm::vec4* FindVector(std::string_view name) const { return FindProperty(vectors_, name); }
    float GetFloat(std::string_view name) const;       // 0 when not set
    glm::vec4 GetVector(std::string_view name) const;  // zero when not set
    bool isEmpty() const { return floats_.empty() && vectors_.empty(); }
    void Clear();

private:
    std::vector<MaterialFloat> floats_;
    std::vector<MaterialVector> vectors_;
};

}  // namespace engine
