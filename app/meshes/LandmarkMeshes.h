#pragma once
// Low-poly models of the wild's landmarks and the buildings that go with
// them, each in parts that move on their own (an egg's cap, a meteor's rock,
// a waterfall's water): "landmark/<Part>". They stand on y = 0, face +z and
// keep their own colours (the material only lightens or darkens them).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/meshes/MeshData.h"

namespace app::meshes {

class LandmarkMeshes {
public:
    // The part names, without the "landmark/" prefix.
    static const std::vector<std::string>& PartNames();
    // The mesh for "landmark/<Part>", or nothing for an unknown name.
    static std::optional<MeshData> ByName(std::string_view meshName);
    // Puts every part into the scene's mesh library.
    static void RegisterAll();
};

}  // namespace app::meshes
