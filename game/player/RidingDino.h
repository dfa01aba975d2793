#pragma once
// RidingDino: marks a mount object under the keeper's dinosaurParent and
// holds what the keeper needs to ride it: how high the seat is, the seat
// itself, the mount's animator and renderer, and its original scale.
//
// A mount object is a dinosaur without behaviour. The seat values belong to
// the dinosaur; when a dinosaur component (a MountSource) comes with the
// object, Prepare copies its values and removes it. Mounts without one author
// the values here.
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/SpecialDinosaurType.h"

namespace game {

class RidingDino : public engine::Component {
public:
    // Authored.
    SpecialDinosaurType type = SpecialDinosaurType::None;
    float jumpHeight = 0.0f;
    engine::Ref<engine::Transform> mountPos;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Renderer> rend;

    glm::vec3 initScale{1.0f};

    // The values a dinosaur component hands over when its object becomes a mount.
    void TakeFrom(float seatHeight, engine::Transform* seat, engine::Animator* animator, engine::Renderer* renderer);
    // Records the scale as created. Mounts sit hidden under the keeper and
    // wake only when first shown, so the keeper asks before reading.
    void Prepare();

    void Awake() override { Prepare(); }
    std::string TypeName() const override { return "RidingDino"; }

private:
    bool prepared_ = false;
};

}  // namespace game
