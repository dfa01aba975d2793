#pragma once
// FeederFoodTrigger: the feeder building's pick-up area. The keeper standing
// still in it is handed meat; a worker heading for the building is loaded.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

namespace game {

class FeederBuilding;

class FeederFoodTrigger : public engine::Component {
public:
    engine::Ref<FeederBuilding> feederBuilding;  // authored

    void OnTriggerStay(engine::Collider& other) override;
    std::string TypeName() const override { return "FeederFoodTrigger"; }
};

}  // namespace game
