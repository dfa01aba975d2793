#pragma once
// QueuePositions: one authored waiting place (a visitor's spot at an
// enclosure) and whether someone stands there.
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

struct QueuePositions {
    engine::Ref<engine::Transform> point;
    bool isOccupied = false;
};

}  // namespace game
