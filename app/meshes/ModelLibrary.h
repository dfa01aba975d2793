#pragma once
// ModelLibrary: every model the game draws that our code builds (the
// dinosaurs, the keeper, the buildings, the park's furniture, the world's
// edge), by the name content gives in MeshFilter.meshName. RegisterAll puts
// them into the scene's mesh library, colours included; both front ends call
// it so bounds and visibility agree between the window and the headless run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/meshes/MeshData.h"

namespace app::meshes {

struct ModelInfo {
    std::string name;
    // The scale its objects give it: a model built in the unit box of a
    // collision box is drawn at this size on a contact sheet (1 for models
    // built in metres).
    glm::vec3 drawnScale{1.0f};
    std::function<MeshData()> build;
};

class ModelLibrary {
public:
    // Every model, dinosaurs first, in a fixed order.
    static const std::vector<ModelInfo>& All();
    static const ModelInfo* Find(std::string_view name);
    // Registers every model (once; later calls only fill in what is missing).
    static void RegisterAll();
};

}  // namespace app::meshes
