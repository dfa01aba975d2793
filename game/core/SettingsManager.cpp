#include "game/core/SettingsManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/PlayerData.h"

namespace game {

void SettingsManager::OnEnable() {
    if (soundButton) soundButton->clickListeners.Add(this, &SettingsManager::ChangeSoundOptions);
    if (vibrateButton) vibrateButton->clickListeners.Add(this, &SettingsManager::ChangeVibrateOptions);
    listenedSound_ = soundButton;
    listenedVibrate_ = vibrateButton;
}

void SettingsManager::OnDisable() {
    if (listenedSound_) listenedSound_->clickListeners.Remove(this, &SettingsManager::ChangeSoundOptions);
    if (listenedVibrate_) listenedVibrate_->clickListeners.Remove(this, &SettingsManager::ChangeVibrateOptions);
    // Cleared so that a second disable without an enable in between removes nothing.
    listenedSound_ = {};
    listenedVibrate_ = {};
}

// Applies the stored settings before the first click, so the icons and the volume do not wait for
// a toggle.
void SettingsManager::Start() {
    UpdateSound();
    UpdateVibration();
}

void SettingsManager::ChangeSoundOptions() {
    // Without a sound device the setting cannot make anything heard; the
    // player's choice is kept for a start that has one.
    if (!engine::AudioSystem::Audible()) return;
    PlayerData::SetSoundOn(!PlayerData::SoundOn());
    UpdateSound();
}

void SettingsManager::ChangeVibrateOptions() {
    PlayerData::SetVibrationOn(!PlayerData::VibrationOn());
    UpdateVibration();
}

// The switch shows whether sound is heard: off when it is set off, and off
// (and not to be pressed) when the game runs without a sound device.
void SettingsManager::UpdateSound() {
    const bool heard = engine::AudioSystem::Audible();
    const bool on = PlayerData::SoundOn();
    if (soundIcon) soundIcon->sprite = on && heard ? onSprite : offSprite;
    if (soundButton) soundButton->interactable = heard;
    engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

void SettingsManager::UpdateVibration() {
    if (vibrateIcon) vibrateIcon->sprite = PlayerData::VibrationOn() ? onSprite : offSprite;
}

}  // namespace game
