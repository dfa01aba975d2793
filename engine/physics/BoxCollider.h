#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's local
// space, so the box turns and scales with its object.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    ColliderShape WorldShape() const override;
    LocalShape ShapeSettings() const override { return {{center.x, center.y, center.z, size.x, size.y, size.z}}; }
    std::string TypeName() const override { return "BoxCollider"; }
};

}  // namespace engine
