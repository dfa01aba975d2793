#pragma once
// OpeningCinematic: the flight over a park level the first time it is played.
// On its first frame it asks the level's tutorial to play its step (a special
// one, so a step completed before never plays again) and stores
// "{level}_OpeningCinematic", so a later start of the level has no flight.
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/TutorialStep.h"

namespace game {

class TutorialManager;

class OpeningCinematic : public engine::Component {
public:
    engine::Ref<TutorialManager> tutorialManager;  // authored; the level's when left out
    engine::Ref<TutorialStep> openingCinematicStep;  // authored, of the special list

    void Start() override;
    std::string TypeName() const override { return "OpeningCinematic"; }
};

}  // namespace game
