#pragma once
// VisualPop: makes what was just bought pop into view. While its Animator
// plays the pop state ("Wobble" by default) everything drawn below this
// object grows from nothing to a little over its size and settles back
// (an out-back ease), about the middle of its footprint on the ground.
//
// Only the picture grows: the objects' transforms, their colliders and the
// navigation mesh keep their places and sizes throughout.
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class VisualPop : public Component {
public:
    // Authored.
    Ref<Animator> animator;           // null: the Animator on this object
    std::string state = "Wobble";     // the state that plays the pop

    void LateUpdate() override;

    // How much larger than its size everything below is drawn now (1 outside
    // a pop), and about which world point.
    float scale() const { return scale_; }
    glm::vec3 pivot() const { return pivot_; }
    // The drawing transform for something below this object.
    glm::mat4 Apply(const glm::mat4& model) const;

private:
    float scale_ = 1.0f;
    bool popping_ = false;
    glm::vec3 pivot_{0.0f};
};

}  // namespace engine
