#pragma once
// SphereCollider: a sphere around `center` (local space). It stays round under
// uneven scale: the radius grows with the largest scale axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    ColliderShape WorldShape() const override;
    LocalShape ShapeSettings() const override { return {{center.x, center.y, center.z, radius}}; }
    std::string TypeName() const override { return "SphereCollider"; }
};

}  // namespace engine
