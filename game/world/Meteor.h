#pragma once
// Meteor: a fallen rock. Discovered, it plays "showcase" (its glowing
// crater opening up); on later loads it stands in that state's end pose and
// its volume is left as authored.
#include <string>

#include "engine/anim/Animator.h"
#include "game/world/PointOfInterest.h"

namespace game {

class Meteor : public PointOfInterest {
public:
    static constexpr float AnimationTime = 1.9f;
    engine::Ref<engine::Animator> anim;  // among its children, taken when created

    Meteor() = default;
    Meteor(const Meteor&) = default;
    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "Meteor"; }

protected:
    engine::Routine DoAnimation() override;

};

}  // namespace game
