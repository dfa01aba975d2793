#pragma once
// Volcano: a smoking mountain that erupts when discovered (the
// animator's "discover" trigger), raining the reward's coins around it.
#include <string>

#include "engine/anim/Animator.h"
#include "game/world/PointOfInterest.h"

namespace game {

class Volcano : public PointOfInterest {
public:
    engine::Ref<engine::Animator> anim;  // among its children, taken when created

    Volcano() = default;
    Volcano(const Volcano&) = default;
    void Awake() override;

    std::string TypeName() const override { return "Volcano"; }

protected:
    engine::Routine DoAnimation() override;

};

}  // namespace game
