#pragma once
// SdlRumbleHaptics: haptic pulses as rumble on every open gamepad. Without a
// gamepad a pulse does nothing, as on a phone with vibration switched off.
#include <vector>

#include "engine/platform/HapticsBackend.h"

struct _SDL_GameController;

namespace app::desktop {

class SdlRumbleHaptics : public engine::HapticsBackend {
public:
    void Vibrate(int milliseconds) override;
    void AddController(_SDL_GameController* controller);
    void RemoveController(_SDL_GameController* controller);
    int PulsesSent() const { return pulses_; }

private:
    std::vector<_SDL_GameController*> controllers_;
    int pulses_ = 0;
};

}  // namespace app::desktop
