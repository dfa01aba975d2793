#pragma once
// TutorialStep: one authored step of the tutorial. It either points the guide
// arrow at a target in the park or plays a camera flight, and raises its
// channels when it starts and when it completes (listeners show its hint).
// The target is a scene object, written in by its TutorialWaypoint when that
// is created (an asset cannot name scene objects).
#include <vector>

#include "engine/content/DataAsset.h"
#include "engine/scene/Transform.h"
#include "game/ui/CinematicDetails.h"
#include "game/ui/ScriptableEvent.h"

namespace game {

class TutorialStep : public engine::DataAsset {
public:
    bool isCinematic = false;
    engine::Ref<CinematicDetails> cinematicDetails;
    engine::Ref<engine::Transform> arrowTarget;  // set by a TutorialWaypoint
    std::vector<engine::Ref<ScriptableEvent>> onStart;
    std::vector<engine::Ref<ScriptableEvent>> onComplete;

    // The step's name: its file without folder or extension ("Coins").
    std::string Name() const;
};

}  // namespace game
