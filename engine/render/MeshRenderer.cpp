#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {

const MeshFilter* MeshRenderer::Filter() const {
    const MeshFilter* f = filter_.Get();
    if (!f) {
        f = GetComponent<MeshFilter>();
        filter_ = const_cast<MeshFilter*>(f);
    }
    return f;
}

std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    const MeshFilter* filter = Filter();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    const MeshFilter* filter = Filter();
    const Mesh* m = filter ? filter->sharedMeshPointer() : nullptr;
    return m ? m->bounds() : Bounds{};
}

}  // namespace engine
