#pragma once
// CapsuleCollider: a capsule of `height` (end to end) and `radius` along the
// local axis `direction` (0 x, 1 y, 2 z). The height scales with that axis,
// the radius with the larger of the other two.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape WorldShape() const override;
    LocalShape ShapeSettings() const override { return {{center.x, center.y, center.z, radius, height, static_cast<float>(direction)}}; }
    std::string TypeName() const override { return "CapsuleCollider"; }
};

}  // namespace engine
