#include "game/ui/PauseMenu.h"

#include "engine/base/StateReport.h"
#include "game/core/SoundManager.h"

namespace game {

namespace {
PauseMenu* g_instance = nullptr;
}  // namespace

PauseMenu* PauseMenu::Instance() { return g_instance; }

engine::Event<bool>& PauseMenu::OnPauseChanged() {
    static engine::Event<bool> event;
    return event;
}

PauseMenu::~PauseMenu() { Forget(); }

void PauseMenu::Forget() {
    if (g_instance != this) return;
    g_instance = nullptr;
    engine::StateReport::Remove("pause");
}

void PauseMenu::Awake() {
    g_instance = this;
    engine::StateReport::Set("pause", [this] { return Report(); });
    Show(false);
}

void PauseMenu::OnEnable() {
    if (pauseButton) pauseButton->clickListeners.Add(this, &PauseMenu::Pause);
    if (resumeButton) resumeButton->clickListeners.Add(this, &PauseMenu::Resume);
    listenedPause_ = pauseButton;
    listenedResume_ = resumeButton;
}

void PauseMenu::OnDisable() {
    if (listenedPause_) listenedPause_->clickListeners.Remove(this, &PauseMenu::Pause);
    if (listenedResume_) listenedResume_->clickListeners.Remove(this, &PauseMenu::Resume);
    listenedPause_ = {};
    listenedResume_ = {};
}

void PauseMenu::OnDestroy() { Forget(); }

void PauseMenu::Show(bool paused) {
    if (pausePanel) pausePanel->SetActive(paused);
    if (pauseButton) pauseButton->gameObject().SetActive(!paused);
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    SoundManager::PlaySound("button");
    Show(true);
    OnPauseChanged().Invoke(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    SoundManager::PlaySound("button");
    Show(false);
    OnPauseChanged().Invoke(false);
}

void PauseMenu::Toggle() {
    if (paused_)
        Resume();
    else
        Pause();
}

nlohmann::json PauseMenu::Report() const { return {{"paused", paused_}}; }

}  // namespace game
