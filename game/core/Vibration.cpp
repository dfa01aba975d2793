/*
 * Checks the player's vibration setting on each call, then asks the platform haptics for a pulse
 * of fixed length.
 */
#include "game/core/Vibration.h"

#include "engine/platform/Haptics.h"
#include "game/core/PlayerData.h"

namespace game {

void Vibration::VibratePop() {
    if (PlayerData::VibrationOn()) engine::Haptics::Vibrate(PopMilliseconds);
}

void Vibration::VibratePeek() {
    if (PlayerData::VibrationOn()) engine::Haptics::Vibrate(PeekMilliseconds);
}

}  // namespace game
