#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) : Renderer(other) {}  // finds its own object's filter
    std::shared_ptr<const Mesh> mesh() const;  // null without a filter or a known mesh
    Bounds localBounds() const override;

private:
    // The object's first filter, found once and again only when it is gone.
    const MeshFilter* Filter() const;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
