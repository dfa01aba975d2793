#pragma once
// GpuMeshCache: the GPU copies of the scene's meshes. A mesh is uploaded when
// first drawn and again whenever its version changes (code that rebuilds a
// mesh, like the view cone, bumps it); copies of meshes nobody has drawn for
// a while are dropped. Dinosaur meshes are drawn from their coloured build.
#include <memory>
#include <unordered_map>

#include "app/desktop/GpuMesh.h"
#include "engine/render/Mesh.h"

namespace app::desktop {

class GpuMeshCache {
public:
    const GpuMesh* For(const std::shared_ptr<const engine::Mesh>& mesh);
    // Ages the copies; call once per frame.
    void EndFrame();
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> source;
        uint64_t version = 0;
        std::unique_ptr<GpuMesh> gpu;
        int idleFrames = 0;
    };
    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace app::desktop
