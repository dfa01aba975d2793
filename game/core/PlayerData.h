#pragma once
// PlayerData: typed access to the most used preferences. Every read goes to
// the store (nothing is cached) and every write is flushed to disk at once,
// except the cash while the progress journal keeps it: the cash then reaches
// the disk with the journal's next record, together with what it paid for or
// collected.
#include <cstdint>

namespace game {

class PlayerData {
public:
    // The player's money; a single 32-bit signed integer. A stored cash of
    // another kind (a float, a text, a number beyond 32 bits) is never read
    // as 0 silently: it is turned into the nearest whole balance, the value
    // found is kept under "Cash.unreadable" and an error line says both.
    static int32_t Cash();
    static void SetCash(int32_t value);
    // A sum of cash held at the 32-bit limits instead of wrapping round.
    static int32_t Saturated(int64_t value);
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
