#pragma once
// Low-poly meshes for every dinosaur species, built from simple parts so each
// has its own silhouette (long neck, horns, plates, sail, crest, big head).
// Named "dino/<species>" with the species spelled as in either species list
// ("dino/TRex" and "dino/Trex" are the same animal). Every mesh faces +z,
// stands on y = 0 and is faceted.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/meshes/MeshData.h"

namespace app::meshes {

class DinoMeshes {
public:
    // The species names in the order of the ordinary species list.
    static const std::vector<std::string>& SpeciesNames();
    // The mesh for "dino/<species>", or nothing for an unknown name.
    static std::optional<MeshData> ByName(std::string_view meshName);
    static MeshData Build(std::string_view species);
    // Puts every species' mesh into the scene's mesh library under both
    // spellings, so content can name them and visibility knows their bounds.
    // The headless driver must call this too, or what cameras see differs.
    static void RegisterAll();
};

}  // namespace app::meshes
