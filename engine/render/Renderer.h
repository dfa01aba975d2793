#pragma once
// Renderer: draws something with materials and knows whether a camera sees
// it. Materials are shared assets until the renderer asks for material(),
// which gives it an instance of its own (a dissolve that fades one obstacle,
// not every obstacle with that material). A property block overrides
// parameters for this renderer alone without an instance.
//
// Visibility is worked out once per frame after the tweens, from the
// renderer's world bounds and the frusta of the active cameras whose culling
// mask has the object's layer. When it changes, every active component on
// the object hears OnBecameVisible or OnBecameInvisible. A renderer that is
// switched off while seen becomes invisible at once (quietly when its whole
// object is deactivated or destroyed).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the original's materials, instances included, until it
    // asks for instances of its own.
    Renderer(const Renderer& other);
    Renderer& operator=(const Renderer&) = delete;

    // Authored.
    std::vector<Ref<Material>> sharedMaterials;
    int sortingOrder = 0;

    Material* sharedMaterial() const;  // the first slot; null when there is none
    void SetSharedMaterial(Material* material);
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // This renderer's own instance of the first slot (of a white default
    // material when there is none), made on first use.
    Material* material();
    std::vector<Material*> materials();  // instances for every slot
    bool HasInstance(size_t slot = 0) const;

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // Values as they are drawn: the property block first, then the material.
    float EffectiveFloat(std::string_view name, size_t slot = 0) const;
    glm::vec4 EffectiveVector(std::string_view name, size_t slot = 0) const;
    glm::vec4 EffectiveColor(size_t slot = 0) const { return EffectiveVector("_Color", slot); }

    // The bounds of what is drawn, in the object's local space and in the
    // world (kept until the local bounds or the object's place change).
    virtual Bounds localBounds() const { return {}; }
    Bounds bounds() const;
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    void SetVisible(bool visible);
    Material* SlotMaterial(size_t slot) const;
    Material* Instance(size_t slot);

    MaterialPropertyBlock block_;
    std::vector<std::shared_ptr<Material>> held_;  // instances, kept alive for the slots that use them
    std::vector<bool> ownInstance_;
    bool visible_ = false;
    mutable bool hasBounds_ = false;
    mutable uint32_t boundsVersion_ = 0;  // the transform's world version they were worked out for
    mutable Bounds local_;
    mutable Bounds world_;
};

}  // namespace engine
