#pragma once
// TutorialWaypoint: the scene object a tutorial step points the arrow at;
// when created it writes its own transform into its step.
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/TutorialStep.h"

namespace game {

class TutorialWaypoint : public engine::Component {
public:
    engine::Ref<TutorialStep> tutorialStep;  // authored

    void Awake() override {
        if (tutorialStep) tutorialStep->arrowTarget = &transform();
    }
    std::string TypeName() const override { return "TutorialWaypoint"; }
};

}  // namespace game
