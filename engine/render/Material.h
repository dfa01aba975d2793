#pragma once
// Material: how a renderer's surface looks: a shader name, a colour whose
// alpha is the opacity, a main texture and named float and vector
// parameters. Materials are data assets shared by every renderer that names
// them; Renderer::material() gives a renderer an instance of its own.
//
// The colour is also readable and writable as the vector "_Color". Setting a
// parameter the material does not have adds it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/DataAsset.h"
#include "engine/render/MaterialProperty.h"

namespace engine {

class Material : public DataAsset {
public:
    // Authored.
    std::string name;
    std::string shader = "Standard";
    glm::vec4 color{1.0f};
    std::string texture;  // a texture name; empty for none
    bool transparent = false;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialVector> vectors;

    bool HasProperty(std::string_view property) const;
    float GetFloat(std::string_view property) const;  // 0 when missing
    void SetFloat(std::string_view property, float value);
    glm::vec4 GetVector(std::string_view property) const;  // zero when missing
    void SetVector(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const { return GetVector(property); }
    void SetColor(std::string_view property, const glm::vec4& value) { SetVector(property, value); }
    float opacity() const { return color.a; }
    void SetOpacity(float value) { color.a = value; }

    std::string DisplayName() const override { return name.empty() ? DataAsset::DisplayName() : name; }
};

}  // namespace engine
