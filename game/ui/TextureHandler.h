#pragma once
// TextureHandler: marks a renderer whose material authored triggers swap all
// at once. ChangeTexture switches every marked renderer, loaded or not, to its
// new material and remembers the old one; RevertChange puts the old ones back.
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class TextureHandler : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Renderer> textureRenderer;
    engine::Ref<engine::Material> newMat;
    // State: the material the renderer had before the switch.
    engine::Ref<engine::Material> oldMat;

    void ChangeTexture();
    void RevertChange();
    std::string TypeName() const override { return "TextureHandler"; }
};

}  // namespace game
