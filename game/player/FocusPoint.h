#pragma once
// FocusPoint: a marker on the ground that a tutorial step points at.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace game {

class FocusPoint : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> quad;

    void StartAnimation();
    void StopAnimation();
    std::string TypeName() const override { return "FocusPoint"; }
};

}  // namespace game
