#pragma once
// MeshLibrary: meshes by name. The primitives are always there ("Box",
// "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad"); procedural meshes
// (one per dinosaur species and the like) are registered by whoever builds
// them, before content that names them is shown. Headless runs must register
// the same meshes as the desktop, or visibility would differ between them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshLibrary {
public:
    static std::shared_ptr<const Mesh> Find(std::string_view name);  // null when unknown
    static void Register(const std::string& name, std::shared_ptr<const Mesh> mesh);  // replaces
    static bool Contains(std::string_view name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
    // Moves on with every Register, so a name looked up earlier can be kept
    // until the library changes.
    static uint64_t Generation();
};

}  // namespace engine
