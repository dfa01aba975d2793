#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<const Mesh> mesh() const;  // null without a filter or a known mesh
    Bounds localBounds() const override;
};

}  // namespace engine
