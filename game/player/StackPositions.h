#pragma once
// StackPositions: one place on a pile (an enclosure's coin pile) and whether
// something already lies there.
#include <glm/glm.hpp>

namespace game {

struct StackPositions {
    glm::vec3 point{0.0f};
    bool isOccupied = false;
};

}  // namespace game
