#pragma once
// Short haptic pulses. Without a back end (headless runs, a desktop without a
// gamepad) a pulse does nothing. Pulses of zero or fewer milliseconds are
// ignored. The vibration setting is the caller's business.
#include <memory>

#include "engine/platform/HapticsBackend.h"

namespace engine {

class Haptics {
public:
    static void Vibrate(int milliseconds);
    static void SetBackend(std::shared_ptr<HapticsBackend> backend);
    static std::shared_ptr<HapticsBackend> Backend();
};

}  // namespace engine
