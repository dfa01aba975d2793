#pragma once
// PlayerData: typed access to the most used preferences. Every read goes to
// the store (nothing is cached) and every write is flushed to disk at once.
#include <cstdint>

namespace game {

class PlayerData {
public:
    // The player's money; a single 32-bit signed integer, not clamped.
    static int32_t Cash();
    static void SetCash(int32_t value);
    // The loaded park level; -1 while the world map is open.
    static int32_t CurrentLevel();
    static void SetCurrentLevel(int32_t value);
    // On only when the stored value is exactly 1 (so a stray 2 reads as off).
    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool VibrationOn();
    static void SetVibrationOn(bool on);
};

}  // namespace game
