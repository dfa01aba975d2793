#pragma once
// GiantEgg: an egg as tall as the keeper. Discovered, it cracks open
// ("eggAnim"); on later loads it lies open in that state's end pose and its
// volume is left as authored.
#include <string>

#include "engine/anim/Animator.h"
#include "game/world/PointOfInterest.h"

namespace game {

class GiantEgg : public PointOfInterest {
public:
    static constexpr float AnimationTime = 2.0f;
    engine::Ref<engine::Animator> anim;  // among its children, taken when created

    GiantEgg() = default;
    GiantEgg(const GiantEgg&) = default;
    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "GiantEgg"; }

protected:
    engine::Routine DoAnimation() override;

};

}  // namespace game
