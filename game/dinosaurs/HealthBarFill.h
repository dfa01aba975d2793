#pragma once
// HealthBarFill: draws the health bar's animation: the fill image shows the
// bar animator's "time" (0 no charm, 1 tamed) and takes the finished colour
// once "isFinished" is set.
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace game {

class HealthBarFill : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> fill;
    glm::vec4 fillColor{0.95f, 0.35f, 0.55f, 1.0f};
    glm::vec4 finishedColor{1.0f, 0.8f, 0.2f, 1.0f};

    void LateUpdate() override;
    std::string TypeName() const override { return "HealthBarFill"; }
};

}  // namespace game
