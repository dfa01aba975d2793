#pragma once
// ModelPortrait: a model drawn on the CPU into an RGBA picture, seen from the
// front-left and above as the park camera sees it, lit by the same soft sun
// as the window. For contact sheets and tests: no GL needed.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/meshes/MeshData.h"

namespace app::meshes {

struct Portrait {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top; alpha 0 where nothing is drawn
    size_t covered = 0;         // pixels the model covers
};

class ModelPortrait {
public:
    // The model scaled by scale, fitted into a square picture of size pixels;
    // colours a material would tint (alpha 0) are drawn as a light grey.
    static Portrait Draw(const MeshData& model, glm::vec3 scale, int size);
};

}  // namespace app::meshes
