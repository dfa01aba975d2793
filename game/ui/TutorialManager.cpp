#include "game/ui/TutorialManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/Preferences.h"
#include "game/core/PreferenceKeys.h"
#include "game/park/PurchaseSpot.h"

namespace game {

namespace {
TutorialManager* g_instance = nullptr;

// "3 (Wild)": the index, and the step's name when it came from a file.
std::string Describe(int index, const TutorialStep& step) {
    const std::string name = step.assetPath().empty() ? "" : step.Name();
    return std::to_string(index) + (name.empty() ? "" : " (" + name + ")");
}
}  // namespace

TutorialManager* TutorialManager::Instance() { return g_instance; }

TutorialManager::~TutorialManager() { Forget(); }

void TutorialManager::Forget() {
    if (g_instance != this) return;
    g_instance = nullptr;
    engine::StateReport::Remove("tutorial");
}

void TutorialManager::OnDestroy() { Forget(); }

void TutorialManager::Awake() {
    g_instance = this;
    engine::StateReport::Set("tutorial", [this] { return Report(); });
    tutorialProgress = engine::Preferences::GetInt(tutorialProgressKey, 0);
    const int count = static_cast<int>(tutorialSteps.size());
    // A stored step the list does not have (a damaged store, a shorter list
    // in a later version) would find nothing to play.
    if (tutorialProgress < -1) {
        engine::Log::Error("TutorialManager: stored step " + std::to_string(tutorialProgress) + " under \"" +
                               tutorialProgressKey + "\" is below -1; the tutorial starts again",
                           this);
        tutorialProgress = 0;
        Store();
    } else if (tutorialProgress >= count && tutorialProgress != 0) {
        engine::Log::Error("TutorialManager: stored step " + std::to_string(tutorialProgress) + " under \"" +
                               tutorialProgressKey + "\" is past the " + std::to_string(count) +
                               " steps; the tutorial counts as finished",
                           this);
        tutorialProgress = -1;
        Store();
    }
}

void TutorialManager::Start() {
    if (tutorialProgress == -1 || tutorialSteps.empty()) return;
    StartRoutine(StartUp());
}

engine::Routine TutorialManager::StartUp() {
    // One more frame, so every listener of the level is subscribed.
    co_await engine::NextFrame();
    ActivateCurrent();
}

Arrow* TutorialManager::TheArrow() const { return arrow ? arrow.Get() : Arrow::instance; }

TutorialStep* TutorialManager::CurrentStep() const {
    if (tutorialProgress < 0 || tutorialProgress >= static_cast<int>(tutorialSteps.size())) return nullptr;
    return tutorialSteps[static_cast<size_t>(tutorialProgress)].Get();
}

bool TutorialManager::TargetGone(const TutorialStep& step) {
    const engine::Transform* target = step.arrowTarget.Get();
    if (!target || !target->gameObject().activeInHierarchy()) return true;
    const auto* spot = target->gameObject().GetComponent<PurchaseSpot>();
    return spot && spot->IsPurchased();
}

void TutorialManager::Raise(const std::vector<engine::Ref<ScriptableEvent>>& channels) {
    // A copy: a callback may change what the step holds.
    const auto list = channels;
    for (const auto& channel : list)
        if (channel) channel->Invoke();
}

void TutorialManager::Store() {
    engine::Preferences::SetInt(tutorialProgressKey, tutorialProgress);
    engine::Preferences::Save();
}

void TutorialManager::ActivateCurrent() {
    running_ = false;
    while (TutorialStep* step = CurrentStep()) {
        if (!step->isCinematic && TargetGone(*step)) {
            engine::Log::Info("TutorialManager: step " + Describe(tutorialProgress, *step) +
                                  " is passed over: its target is bought or gone",
                              this);
            if (tutorialProgress >= static_cast<int>(tutorialSteps.size()) - 1) {
                Finish();
                return;
            }
            ++tutorialProgress;
            Store();
            continue;
        }
        running_ = true;
        ActivateStep(step);
        return;
    }
    if (tutorialProgress != -1) {
        engine::Log::Error("TutorialManager: no step " + std::to_string(tutorialProgress) + " in the list", this);
        running_ = false;
    }
}

void TutorialManager::ActivateStep(TutorialStep* step) {
    if (!step) {
        engine::Log::Error("TutorialManager: no step to activate", this);
        return;
    }
    if (step->isCinematic) {
        CinematicManager* player = cinematicManager ? cinematicManager.Get() : CinematicManager::Instance();
        engine::Ref<TutorialStep> done(step);
        auto finished = [done] {
            if (done) Raise(done->onComplete);
        };
        if (player) {
            player->PlayCinematic(step->cinematicDetails.Get(), finished);
        } else {
            engine::Log::Error("TutorialManager: no cinematic player for " + step->Name(), this);
            finished();
        }
    } else if (Arrow* a = TheArrow()) {
        a->targetTransform = step->arrowTarget;
        a->isOnTutorial = true;
    }
    Raise(step->onStart);
}

void TutorialManager::NextStep() {
    TutorialStep* step = CurrentStep();
    if (!step || completing_) return;
    completing_ = true;
    Raise(step->onComplete);
    completing_ = false;
    Advance();
}

void TutorialManager::ProgressOnly() {
    if (!CurrentStep() || completing_) return;
    Advance();
}

void TutorialManager::CompleteStep(int index) {
    if (index != tutorialProgress || !running_) {
        engine::Log::Info("TutorialManager: step " + std::to_string(index) + " is not the one running (" +
                              std::to_string(tutorialProgress) + "); nothing moves on",
                          this);
        return;
    }
    NextStep();
}

void TutorialManager::ReturnArrow() {
    TutorialStep* step = CurrentStep();
    if (!running_ || !step) {
        PauseTutorial();
        return;
    }
    if (!step->isCinematic) ActivateStep(step);
}

void TutorialManager::Advance() {
    if (tutorialProgress >= static_cast<int>(tutorialSteps.size()) - 1) {
        Finish();
        return;
    }
    ++tutorialProgress;
    Store();
    ActivateCurrent();
}

void TutorialManager::Finish() {
    PauseTutorial();
    running_ = false;
    tutorialProgress = -1;
    Store();
}

void TutorialManager::PauseTutorial() {
    if (Arrow* a = TheArrow()) {
        a->isOnTutorial = false;
        a->GetBackToNormal();
    }
}

int TutorialManager::SpecialIndex(const TutorialStep* step) const {
    for (size_t i = 0; i < specialTutorials.size(); ++i)
        if (step && specialTutorials[i].Get() == step) return static_cast<int>(i);
    return -1;
}

void TutorialManager::ActivateSpecialStep(int index) {
    if (index < 0 || index >= static_cast<int>(specialTutorials.size()) || !specialTutorials[static_cast<size_t>(index)]) {
        engine::Log::Error("TutorialManager: no special step " + std::to_string(index), this);
        return;
    }
    if (engine::Preferences::GetInt(PreferenceKeys::SpecialTutorialStep(index), 0) == 1) return;
    ActivateStep(specialTutorials[static_cast<size_t>(index)].Get());
}

void TutorialManager::ActivateSpecialStep(TutorialStep* step) {
    const int index = SpecialIndex(step);
    if (index < 0) {
        engine::Log::Error("TutorialManager: " + (step ? step->Name() : std::string("a missing step")) +
                               " is not one of the special steps",
                           this);
        return;
    }
    ActivateSpecialStep(index);
}

void TutorialManager::CompleteSpecialStep(int index) {
    if (index < 0 || index >= static_cast<int>(specialTutorials.size()) || !specialTutorials[static_cast<size_t>(index)]) {
        engine::Log::Error("TutorialManager: no special step " + std::to_string(index) + " to complete", this);
        return;
    }
    CompleteSpecialStep(specialTutorials[static_cast<size_t>(index)].Get());
}

void TutorialManager::CompleteSpecialStep(TutorialStep* step) {
    if (!step) return;
    if (std::find(completingSpecial_.begin(), completingSpecial_.end(), step) != completingSpecial_.end()) return;
    const int index = SpecialIndex(step);
    if (index >= 0) engine::Preferences::SetInt(PreferenceKeys::SpecialTutorialStep(index), 1);
    else engine::Log::Error("TutorialManager: " + step->Name() + " is not one of the special steps", this);
    completingSpecial_.push_back(step);
    Raise(step->onComplete);
    std::erase(completingSpecial_, step);
}

void TutorialManager::Update() {
    // A target bought or destroyed by other means while its step runs.
    TutorialStep* step = CurrentStep();
    if (!running_ || !step || step->isCinematic || !TargetGone(*step)) return;
    engine::Log::Info("TutorialManager: step " + Describe(tutorialProgress, *step) + " is over: its target is bought or gone",
                      this);
    NextStep();
}

nlohmann::json TutorialManager::Report() const {
    nlohmann::json j;
    j["step"] = tutorialProgress;
    j["steps"] = tutorialSteps.size();
    j["finished"] = tutorialProgress == -1;
    const TutorialStep* step = CurrentStep();
    j["name"] = step ? step->Name() : "";
    j["cinematic"] = step && step->isCinematic;
    j["target"] = "";
    j["targetPosition"] = nullptr;
    if (running_ && step && !step->isCinematic && step->arrowTarget) {
        const engine::Transform& t = *step->arrowTarget;
        j["target"] = t.gameObject().name();
        const glm::vec3 p = t.position();
        j["targetPosition"] = {p.x, p.y, p.z};
    }
    j["text"] = hintText && hintText->isActiveAndEnabled() ? hintText->text : "";
    const Arrow* a = TheArrow();
    j["arrowOnTutorial"] = a && a->isOnTutorial;
    return j;
}

}  // namespace game
