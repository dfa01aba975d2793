#pragma once
// BuildingModels: the park's buildings, each with walls, a roof and the sign
// or emblem that says what it is. Every building is drawn on the object that
// holds its collision box, so each is built in its box: the unit cube that
// the object's authored scale stretches to the building's size (the size is
// given with each model, and the roof and emblems may rise above it).
#include <glm/glm.hpp>

#include "app/meshes/MeshData.h"

namespace app::meshes {

class BuildingModels {
public:
    static constexpr glm::vec3 kFeederHouseSize{4.0f, 2.5f, 2.5f};
    static constexpr glm::vec3 kUpgradeHouseSize{3.5f, 2.5f, 2.5f};
    static constexpr glm::vec3 kKioskSize{2.5f, 2.0f, 2.0f};
    static constexpr glm::vec3 kFountainSize{2.2f, 0.6f, 2.2f};
    static constexpr glm::vec3 kDeckSize{4.0f, 0.5f, 4.0f};
    static constexpr glm::vec3 kLookoutPostSize{0.5f, 2.5f, 0.5f};

    // A barn with a red roof, a big door and a drumstick over it.
    static MeshData FeederHouse();
    // A blue workshop with an upward arrow on a star over its door.
    static MeshData UpgradeHouse();
    // A snack hut with a striped awning and an ice cream on its roof.
    static MeshData Kiosk();
    // A round stone basin with a column and a bowl in the middle.
    static MeshData Fountain();
    // A plank deck with a railing round it.
    static MeshData Deck();
    // A pole with a telescope and a pennant.
    static MeshData LookoutPost();
};

}  // namespace app::meshes
