/*
 * Asks the MeshFilter for its mesh on each call, so a swapped mesh counts at once; without one the
 * bounds are default.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {

std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    auto m = mesh();
    return m ? m->bounds() : Bounds{};
}

}  // namespace engine
