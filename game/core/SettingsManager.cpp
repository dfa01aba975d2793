/*
 * Turns button clicks into changes of the stored sound and vibration flags, then brings the icons
 * and the listener volume in line with them. PlayerData holds the flags, so each update reads them
 * from there and no copy is kept here.
 */
#include "game/core/SettingsManager.h"

#include "engine/audio/AudioListener.h"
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
    PlayerData::SetSoundOn(!PlayerData::SoundOn());
    UpdateSound();
}

void SettingsManager::ChangeVibrateOptions() {
    PlayerData::SetVibrationOn(!PlayerData::VibrationOn());
    UpdateVibration();
}

void SettingsManager::UpdateSound() {
    const bool on = PlayerData::SoundOn();
    if (soundIcon) soundIcon->sprite = on ? onSprite : offSprite;
    // Outside the icon check: the volume follows the setting even when no icon is assigned.
    engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

void SettingsManager::UpdateVibration() {
    if (vibrateIcon) vibrateIcon->sprite = PlayerData::VibrationOn() ? onSprite : offSprite;
}

}  // namespace game
