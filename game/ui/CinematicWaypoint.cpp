#include "game/ui/CinematicWaypoint.h"

#include <string>

#include "engine/base/Log.h"

namespace game {

void CinematicWaypoint::Awake() {
    if (!details) return;
    switch (waypointType) {
        case CinematicWaypointType::CameraInitial: details->cameraInitialPosition = &transform(); return;
        case CinematicWaypointType::CameraFinal: details->cameraFinalPosition = &transform(); return;
        case CinematicWaypointType::TargetInitial: details->targetInitialPosition = &transform(); return;
        case CinematicWaypointType::TargetFinal: details->targetFinalPosition = &transform(); return;
    }
    // A number outside the four marks nothing; the flight reports the point it lacks.
    engine::Log::Error(gameObject().Path() + ": waypointType " + std::to_string(static_cast<int>(waypointType)) +
                           " is out of range (0 to 3)",
                       this);
}

}  // namespace game
