#pragma once
// WebVibration: haptic pulses through the browser's vibration call, where
// the browser has one (phones' browsers mostly do; desktop ones mostly not,
// and there a pulse does nothing).
#include "engine/platform/HapticsBackend.h"

namespace app::web {

class WebVibration : public engine::HapticsBackend {
public:
    // Whether this browser can vibrate at all.
    static bool Available();
    void Vibrate(int milliseconds) override;
    int pulsesSent() const { return pulses_; }

private:
    int pulses_ = 0;
};

}  // namespace app::web
