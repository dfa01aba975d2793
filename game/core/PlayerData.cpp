/*
 * Maps each setting to one integer preference, with the defaults given at the reads: an empty
 * store yields cash 0, level 0, and sound and vibration on. Setters share one helper that writes
 * and saves.
 */
#include "game/core/PlayerData.h"

#include "engine/platform/Preferences.h"
#include "game/core/PreferenceKeys.h"

namespace game {
namespace {
// Saves after each single write, so frequent callers pay for a flush every time.
void StoreInt(const char* key, int32_t value) {
    engine::Preferences::SetInt(key, value);
    engine::Preferences::Save();
}
}  // namespace

int32_t PlayerData::Cash() { return engine::Preferences::GetInt(PreferenceKeys::Cash, 0); }
void PlayerData::SetCash(int32_t value) { StoreInt(PreferenceKeys::Cash, value); }

int32_t PlayerData::CurrentLevel() { return engine::Preferences::GetInt(PreferenceKeys::CurrentLevel, 0); }
void PlayerData::SetCurrentLevel(int32_t value) { StoreInt(PreferenceKeys::CurrentLevel, value); }

bool PlayerData::SoundOn() { return engine::Preferences::GetInt(PreferenceKeys::SoundOn, 1) == 1; }
void PlayerData::SetSoundOn(bool on) { StoreInt(PreferenceKeys::SoundOn, on ? 1 : 0); }

bool PlayerData::VibrationOn() { return engine::Preferences::GetInt(PreferenceKeys::VibrationOn, 1) == 1; }
void PlayerData::SetVibrationOn(bool on) { StoreInt(PreferenceKeys::VibrationOn, on ? 1 : 0); }

}  // namespace game
