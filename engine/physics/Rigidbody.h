#pragma once
// Rigidbody: marks its object (and the colliders on it and below it) as a
// moving body, so trigger volumes report it. There is no simulated motion:
// bodies are moved by their owners, through the transform or MovePosition.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    // Kept for content that authors it; every body moves kinematically here.
    bool isKinematic = true;

    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Rigidbody"; }
};

}  // namespace engine
