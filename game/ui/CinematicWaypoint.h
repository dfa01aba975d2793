#pragma once
// CinematicWaypoint: marks one point of a camera flight; when created it
// writes its own transform into its flight's details.
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/CinematicDetails.h"
#include "game/ui/CinematicWaypointType.h"

namespace game {

class CinematicWaypoint : public engine::Component {
public:
    engine::Ref<CinematicDetails> details;  // authored
    CinematicWaypointType waypointType = CinematicWaypointType::CameraInitial;  // authored

    void Awake() override;
    std::string TypeName() const override { return "CinematicWaypoint"; }
};

}  // namespace game
