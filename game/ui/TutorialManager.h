#pragma once
// TutorialManager: the tutorial of one park level. The main steps run in
// order; the one reached is stored under tutorialProgressKey (flushed at
// once), so the tutorial resumes there after a restart, and -1 once it is
// over. Each step points the guide arrow at its target or plays a camera
// flight and raises its channels when it starts and completes. Special steps
// play at most once each, whenever the game asks (the opening flight).
//
// Steps move on through authored bindings at the moments they wait for: a
// purchase, a taming, a delivery. A step whose target has gone (bought or
// destroyed) is passed over with an info line, so the arrow never points at
// nothing, and completing a step from inside its own completion channels is
// refused rather than run again.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/dinosaurs/Arrow.h"
#include "game/ui/CinematicManager.h"
#include "game/ui/TutorialStep.h"

namespace game {

class TutorialManager : public engine::Component {
public:
    // Authored.
    std::string tutorialProgressKey = "TUTORIAL_PROGRESS_STEP";
    std::vector<engine::Ref<TutorialStep>> tutorialSteps;
    std::vector<engine::Ref<TutorialStep>> specialTutorials;  // a special step is known by its index here
    engine::Ref<CinematicManager> cinematicManager;  // the game's when left out
    engine::Ref<Arrow> arrow;                        // the keeper's when left out
    engine::Ref<engine::Text> hintText;              // where the steps' hints are written, for the dump
    // State.
    int32_t tutorialProgress = 0;  // the current main step, -1 once finished

    static TutorialManager* Instance();

    void ActivateStep(TutorialStep* step);
    void NextStep();
    void ProgressOnly();
    void PauseTutorial();
    void ActivateSpecialStep(int index);
    void ActivateSpecialStep(TutorialStep* step);
    void CompleteSpecialStep(int index);
    void CompleteSpecialStep(TutorialStep* step);
    // NextStep, but only while `index` is the current main step: the moment a
    // step waits for may also come at another time (a pen bought again on a
    // later visit, a second taming), and must not move a later step on.
    void CompleteStep(int index);
    // After a special step that pointed the arrow: back to the running main
    // step (its start channels run again, so its hint shows), or to normal
    // mode once the main tutorial is over.
    void ReturnArrow();

    bool IsFinished() const { return tutorialProgress == -1; }
    TutorialStep* CurrentStep() const;
    // The "tutorial" dump.
    nlohmann::json Report() const;

    TutorialManager() = default;
    TutorialManager(const TutorialManager& other)
        : engine::Component(other), tutorialProgressKey(other.tutorialProgressKey),
          tutorialSteps(other.tutorialSteps), specialTutorials(other.specialTutorials),
          cinematicManager(other.cinematicManager), arrow(other.arrow), hintText(other.hintText),
          tutorialProgress(other.tutorialProgress) {}
    ~TutorialManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "TutorialManager"; }

private:
    engine::Routine StartUp();
    // Activates the current main step, passing over those whose target is gone.
    void ActivateCurrent();
    void Advance();
    void Finish();
    void Store();
    static bool TargetGone(const TutorialStep& step);
    static void Raise(const std::vector<engine::Ref<ScriptableEvent>>& channels);
    int SpecialIndex(const TutorialStep* step) const;
    Arrow* TheArrow() const;
    void Forget();

    bool running_ = false;     // the current main step has been activated
    bool completing_ = false;  // the current main step's completion channels are running
    std::vector<const TutorialStep*> completingSpecial_;
};

}  // namespace game
