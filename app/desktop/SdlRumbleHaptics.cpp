#include "app/desktop/SdlRumbleHaptics.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace app::desktop {

void SdlRumbleHaptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    for (SDL_GameController* c : controllers_) {
        // A short pulse feels like a tap at about half strength on both motors.
        if (SDL_GameControllerRumble(c, 0x7FFF, 0xBFFF, static_cast<Uint32>(milliseconds)) == 0) ++pulses_;
    }
}

void SdlRumbleHaptics::AddController(SDL_GameController* controller) {
    if (controller && std::find(controllers_.begin(), controllers_.end(), controller) == controllers_.end())
        controllers_.push_back(controller);
}

void SdlRumbleHaptics::RemoveController(SDL_GameController* controller) {
    controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), controller), controllers_.end());
}

}  // namespace app::desktop
