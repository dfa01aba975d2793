#pragma once
// PauseMenu: the pause button on the in-game interface and the pause screen
// over the park with its resume button, so a finger can pause and resume as
// Esc does on a keyboard. The menu only says whether the player asked for a
// pause; the front end stops the game's time while it does (the window stops
// stepping the world and sends the application its pause).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

class PauseMenu : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Button> pauseButton;    // on the in-game interface; hidden while paused
    engine::Ref<engine::GameObject> pausePanel;  // the pause screen, shown while paused
    engine::Ref<engine::Button> resumeButton;   // on the pause screen

    // The menu of the running game, if any.
    static PauseMenu* Instance();
    // Raised with true when the player pauses and false when they resume.
    static engine::Event<bool>& OnPauseChanged();

    bool IsPaused() const { return paused_; }
    // The pause and resume buttons' clicks; Toggle is Esc's.
    void Pause();
    void Resume();
    void Toggle();

    // The "pause" dump: whether the player has paused.
    nlohmann::json Report() const;

    PauseMenu() = default;
    PauseMenu(const PauseMenu& other)
        : engine::Component(other),
          pauseButton(other.pauseButton),
          pausePanel(other.pausePanel),
          resumeButton(other.resumeButton) {}
    ~PauseMenu() override;
    void Awake() override;
    // The buttons are listened to while the menu is enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PauseMenu"; }

private:
    void Show(bool paused);
    void Forget();

    bool paused_ = false;
    // The buttons the handlers were added to, so they come off the same ones.
    engine::Ref<engine::Button> listenedPause_;
    engine::Ref<engine::Button> listenedResume_;
};

}  // namespace game
