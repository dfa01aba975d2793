#pragma once
// Which of a flight's four points a CinematicWaypoint marks.
#include <cstdint>

namespace game {

enum class CinematicWaypointType : int32_t { CameraInitial = 0, CameraFinal = 1, TargetInitial = 2, TargetFinal = 3 };

}  // namespace game
