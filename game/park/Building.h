#pragma once
// Building: a building whose label pops up while the keeper is near (inside
// the building's trigger volume).
#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "game/park/WorldLabel.h"

namespace game {

class Building : public engine::Component {
public:
    engine::Ref<WorldLabel> label;  // authored

    void ApproachBuilding();
    void LeaveBuilding();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::string TypeName() const override { return "Building"; }
};

}  // namespace game
