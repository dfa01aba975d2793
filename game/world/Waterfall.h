#pragma once
// Waterfall: a cliff with falling water. Its reward is flung out ahead of it
// (the way it faces) rather than springing up around it.
#include <string>

#include "engine/scene/Transform.h"
#include "game/world/PointOfInterest.h"

namespace game {

class Waterfall : public PointOfInterest {
public:
    // Authored points along the falling water; no rule reads them.
    engine::Ref<engine::Transform> point0, point1, point2;

    Waterfall() = default;
    Waterfall(const Waterfall&) = default;
    std::string TypeName() const override { return "Waterfall"; }

protected:
    engine::Routine DoAnimation() override;
    void ThrowMoney() override;
};

}  // namespace game
