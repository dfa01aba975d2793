/*
 * Picks the mesh to show: one set by code wins over the library name.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/MeshLibrary.h"

namespace engine {

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const {
    if (custom_) return custom_;
    return meshName.empty() ? nullptr : MeshLibrary::Find(meshName);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    custom_ = std::move(mesh);
    own_.reset();
}

Mesh& MeshFilter::mesh() {
    if (!own_) {
        auto current = sharedMesh();
        own_ = current ? std::make_shared<Mesh>(*current) : std::make_shared<Mesh>();
        // Both pointers now share one mesh, so edits through the returned reference show in
        // sharedMesh().
        custom_ = own_;
    }
    return *own_;
}

}  // namespace engine
