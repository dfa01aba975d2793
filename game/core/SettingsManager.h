#pragma once
// SettingsManager: the sound and vibration toggles of the settings panel.
// Sound off also mutes the listener; vibration off silences the pulses.
// Without a sound device the sound toggle shows off and cannot be pressed.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class SettingsManager : public engine::Component {
public:
    // Authored: the two sprite names both icons switch between, and the
    // panel's widgets.
    std::string offSprite;
    std::string onSprite;
    engine::Ref<engine::Image> soundIcon;
    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::Image> vibrateIcon;
    engine::Ref<engine::Button> vibrateButton;

    void ChangeSoundOptions();
    void ChangeVibrateOptions();

    // The toggles listen to the buttons only while the panel is enabled, so a
    // hidden or destroyed panel leaves the buttons' other listeners alone.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void UpdateSound();
    void UpdateVibration();

    // The buttons the handlers were added to, so they come off the same ones
    // even if the references are pointed elsewhere meanwhile.
    engine::Ref<engine::Button> listenedSound_;
    engine::Ref<engine::Button> listenedVibrate_;
};

}  // namespace game
