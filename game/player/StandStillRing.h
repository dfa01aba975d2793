#pragma once
// StandStillRing: the ring's trigger volume. Only the keeper ("Player")
// counts; its visits drive the station's ring (StandStillStation). A station
// with its own ring type (FeederUpgradeTrigger) overrides Station().
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/player/StandStillStation.h"

namespace engine {
class Collider;
}

namespace game {

class StandStillRing : public engine::Component {
public:
    engine::Ref<StandStillStation> station;  // authored

    virtual StandStillStation* Station() const { return station.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::string TypeName() const override { return "StandStillRing"; }
};

}  // namespace game
