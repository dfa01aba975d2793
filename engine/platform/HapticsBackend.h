#pragma once

namespace engine {

// What makes a haptic pulse: the phone's vibrator, a gamepad's rumble on
// desktop, a recorder in tests.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace engine
