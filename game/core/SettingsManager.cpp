#include "game/core/SettingsManager.h"

#include "engine/audio/AudioListener.h"
#include "game/core/PlayerData.h"

namespace game {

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
    bool on = PlayerData::SoundOn();
    soundIconSprite_ = on ? onSprite : offSprite;
    engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

void SettingsManager::UpdateVibration() { vibrateIconSprite_ = PlayerData::VibrationOn() ? onSprite : offSprite; }

}  // namespace game
