#pragma once
// MeshFilter: the mesh a MeshRenderer on the same object draws, either named
// (a primitive or a registered procedural mesh) or built by code.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    // A copy shares the original's mesh until it asks for one of its own.
    MeshFilter(const MeshFilter& other) : Component(other), meshName(other.meshName), custom_(other.custom_) {}
    MeshFilter& operator=(const MeshFilter&) = delete;

    // Authored: a MeshLibrary name.
    std::string meshName;

    // The named mesh, or the code-built one when set. Null when the name is unknown.
    std::shared_ptr<const Mesh> sharedMesh() const;
    // The same mesh without a share of it, for readers that look every frame.
    const Mesh* sharedMeshPointer() const;
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    // A mesh of this filter's own to edit: the code-built one, made on first
    // use as a copy of the named mesh (or empty).
    Mesh& mesh();

private:
    // The named mesh, looked up again when the name or the library changes.
    const std::shared_ptr<const Mesh>& Named() const;

    std::shared_ptr<const Mesh> custom_;
    std::shared_ptr<Mesh> own_;
    mutable std::shared_ptr<const Mesh> named_;
    mutable std::string namedFor_;
    mutable uint64_t namedGeneration_ = 0;
};

}  // namespace engine
