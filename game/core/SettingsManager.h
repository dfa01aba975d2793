#pragma once
// SettingsManager: the sound and vibration toggles of the settings panel.
// Sound off also mutes the listener; vibration off silences the pulses.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class SettingsManager : public engine::Component {
public:
    // Authored: the icon images by sprite name, and the panel's widgets.
    std::string offSprite;
    std::string onSprite;
    engine::Ref<engine::GameObject> soundIcon;
    engine::Ref<engine::GameObject> soundButton;
    engine::Ref<engine::GameObject> vibrateIcon;
    engine::Ref<engine::GameObject> vibrateButton;

    // The sprite each icon shows now.
    const std::string& soundIconSprite() const { return soundIconSprite_; }
    const std::string& vibrateIconSprite() const { return vibrateIconSprite_; }

    void ChangeSoundOptions();
    void ChangeVibrateOptions();

    void Start() override;

private:
    void UpdateSound();
    void UpdateVibration();

    std::string soundIconSprite_;
    std::string vibrateIconSprite_;
};

}  // namespace game
