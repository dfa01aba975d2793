#pragma once
// CinematicDetails: one authored camera flight. The camera moves between two
// points and looks at a target that moves between two others, each along a
// curve of the flight's normalized time (0 to 1) giving the share of the way
// covered, plus curves of world-space offsets; the orthographic size follows
// its own curve between two sizes. The four points are scene objects, written
// in when their CinematicWaypoints are created (an asset cannot name them).
#include "engine/base/AnimationCurve.h"
#include "engine/content/DataAsset.h"
#include "engine/scene/Transform.h"

namespace game {

class CinematicDetails : public engine::DataAsset {
public:
    float duration = 0.0f;  // seconds
    float OrthoSizeInitial = 10.0f;
    float OrthoSizeFinal = 10.0f;
    engine::AnimationCurve zoomCurve;
    engine::Ref<engine::Transform> cameraInitialPosition;  // set by a waypoint
    engine::Ref<engine::Transform> cameraFinalPosition;    // set by a waypoint
    engine::AnimationCurve cameraPosition;
    engine::AnimationCurve cameraXOffset;
    engine::AnimationCurve cameraYOffset;
    engine::AnimationCurve cameraZOffset;
    engine::Ref<engine::Transform> targetInitialPosition;  // set by a waypoint
    engine::Ref<engine::Transform> targetFinalPosition;    // set by a waypoint
    engine::AnimationCurve targetPosition;
    engine::AnimationCurve targetXOffset;
    engine::AnimationCurve targetYOffset;
    engine::AnimationCurve targetZOffset;
};

}  // namespace game
