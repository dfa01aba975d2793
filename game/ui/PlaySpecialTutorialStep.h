#pragma once
// PlaySpecialTutorialStep: plays one authored step on a tutorial when its
// Play is bound to something (a button, a milestone).
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/TutorialStep.h"

namespace game {

class PlaySpecialTutorialStep : public engine::Component {
public:
    engine::Ref<TutorialStep> currentStep;          // authored
    engine::Ref<TutorialManager> tutorialManager;  // authored; the level's when left out

    void Play() {
        TutorialManager* manager = tutorialManager ? tutorialManager.Get() : TutorialManager::Instance();
        if (manager) manager->ActivateStep(currentStep.Get());
    }
    std::string TypeName() const override { return "PlaySpecialTutorialStep"; }
};

}  // namespace game
