#pragma once
// CameraShake: on an object above the main camera (its rig or a holder);
// shakes that object's local position briefly, scaled by an amount, and
// settles back where it was.
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace game {

class CameraShake : public engine::Component {
public:
    // Authored.
    float duration = 0.15f;   // seconds of one shake
    float strength = 0.05f;   // world units at amount 1
    int vibrato = 10;

    void Shake(float amount);
    std::string TypeName() const override { return "CameraShake"; }

private:
    bool shaking_ = false;
    glm::vec3 rest_{0.0f};
};

}  // namespace game
