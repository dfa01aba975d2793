#include "engine/render/MeshFilter.h"

#include "engine/render/MeshLibrary.h"

namespace engine {

const std::shared_ptr<const Mesh>& MeshFilter::Named() const {
    const uint64_t generation = MeshLibrary::Generation();
    if (namedGeneration_ != generation || namedFor_ != meshName) {
        named_ = meshName.empty() ? nullptr : MeshLibrary::Find(meshName);
        namedFor_ = meshName;
        namedGeneration_ = generation;
    }
    return named_;
}

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const { return custom_ ? custom_ : Named(); }

const Mesh* MeshFilter::sharedMeshPointer() const { return custom_ ? custom_.get() : Named().get(); }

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
