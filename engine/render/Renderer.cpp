#include "engine/render/Renderer.h"

#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
Material& DefaultMaterial() {
    static Material m = [] {
        Material d;
        d.name = "Default";
        return d;
    }();
    return m;
}
}  // namespace

// held_ is copied so that instances in the slots outlive the original renderer. ownInstance_ stays
// empty, which makes Instance clone again for the copy, and visible_ starts false.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      sortingOrder(other.sortingOrder),
      block_(other.block_),
      held_(other.held_) {}

Material* Renderer::sharedMaterial() const { return SlotMaterial(0); }

Material* Renderer::SlotMaterial(size_t slot) const {
    return slot < sharedMaterials.size() ? sharedMaterials[slot].Get() : nullptr;
}

void Renderer::SetSharedMaterial(Material* material) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = material;
    // Clearing the mark makes the next material() call copy the new material instead of handing
    // out the shared one as if it were private.
    if (!ownInstance_.empty()) ownInstance_[0] = false;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& list) {
    sharedMaterials.assign(list.begin(), list.end());
    ownInstance_.clear();
}

bool Renderer::HasInstance(size_t slot) const { return slot < ownInstance_.size() && ownInstance_[slot]; }

Material* Renderer::Instance(size_t slot) {
    // Asking for slot 2 of a renderer with one slot grows the list to three and leaves slot 1
    // empty.
    if (sharedMaterials.size() <= slot) sharedMaterials.resize(slot + 1);
    if (ownInstance_.size() < sharedMaterials.size()) ownInstance_.resize(sharedMaterials.size(), false);
    // The second test covers a slot that is marked as owned but whose material is gone; it gets a
    // new copy.
    if (ownInstance_[slot] && sharedMaterials[slot]) return sharedMaterials[slot].Get();
    const Material* from = sharedMaterials[slot] ? sharedMaterials[slot].Get() : &DefaultMaterial();
    auto copy = std::make_shared<Material>(*from);
    copy->name = from->DisplayName() + " (Instance)";
    held_.push_back(copy);
    sharedMaterials[slot] = copy.get();
    ownInstance_[slot] = true;
    return copy.get();
}

Material* Renderer::material() { return Instance(0); }

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // A renderer without slots still yields one entry, an instance of the default material.
    const size_t n = std::max<size_t>(1, sharedMaterials.size());
    for (size_t i = 0; i < n; ++i) out.push_back(Instance(i));
    return out;
}

float Renderer::EffectiveFloat(std::string_view name, size_t slot) const {
    // The block is searched without regard to the slot, so an override applies to all slots at
    // once.
    if (const float* v = block_.FindFloat(name)) return *v;
    const Material* m = SlotMaterial(slot);
    return (m ? m : &DefaultMaterial())->GetFloat(name);
}

glm::vec4 Renderer::EffectiveVector(std::string_view name, size_t slot) const {
    if (const glm::vec4* v = block_.FindVector(name)) return *v;
    const Material* m = SlotMaterial(slot);
    return (m ? m : &DefaultMaterial())->GetVector(name);
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Transform& t = transform();
    if (!hasBounds_ || boundsVersion_ != t.worldVersion() || std::memcmp(&local, &local_, sizeof(Bounds)) != 0) {
        world_ = local.Transformed(t.localToWorldMatrix());
        local_ = local;
        boundsVersion_ = t.worldVersion();
        hasBounds_ = true;
    }
    return world_;
}

void Renderer::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // Handlers may add or switch off components; take the list first (in
    // place for an object of a few components, so a change allocates nothing).
    constexpr size_t InPlace = 8;
    std::array<Ref<Component>, InPlace> few;
    std::vector<Ref<Component>> many;
    const auto& components = gameObject().components();
    const bool small = components.size() <= InPlace;
    if (small)
        for (size_t i = 0; i < components.size(); ++i) few[i] = components[i].get();
    else
        for (const auto& c : components) many.emplace_back(c.get());
    const std::span<const Ref<Component>> targets = small ? std::span<const Ref<Component>>(few.data(), components.size())
                                                          : std::span<const Ref<Component>>(many);
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}

void Renderer::OnEnable() { world().GetSystem<RenderSystem>().Add(*this); }

void Renderer::OnDisable() {
    world().GetSystem<RenderSystem>().Remove(*this);
    // When the whole object goes (deactivated or destroyed) its components go
    // with it and hear nothing; a renderer switched off alone is a change the
    // others on the object should hear about.
    if (gameObject().activeInHierarchy())
        SetVisible(false);
    else
        visible_ = false;
}

}  // namespace engine
