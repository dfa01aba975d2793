#include "app/desktop/GpuMeshCache.h"

namespace app::desktop {
namespace {

constexpr int kIdleFramesBeforeDrop = 120;

// Everything in the park is faceted: the low-poly look. The models keep the
// vertex colours they were built with.
MeshData Prepare(const engine::Mesh& mesh) { return MeshData::FromEngine(mesh).Faceted(); }

}  // namespace

const GpuMesh* GpuMeshCache::For(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh) return nullptr;
    Entry& e = entries_[mesh.get()];
    // A freed mesh's address may be reused by a new one: the weak pointer tells.
    bool stale = e.source.expired() || e.source.lock() != mesh;
    if (!e.gpu || stale || e.version != mesh->version()) {
        MeshData data = Prepare(*mesh);
        if (e.gpu && !stale)
            e.gpu->Update(data);
        else
            e.gpu = std::make_unique<GpuMesh>(data, mesh->version() > 1);
        e.source = mesh;
        e.version = mesh->version();
    }
    e.idleFrames = 0;
    return e.gpu.get();
}

void GpuMeshCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (++it->second.idleFrames > kIdleFramesBeforeDrop || it->second.source.expired())
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace app::desktop
