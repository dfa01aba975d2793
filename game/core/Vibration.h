#pragma once
// The two haptic pulses of the game; both do nothing while vibration is off.

namespace game {

class Vibration {
public:
    static constexpr int PopMilliseconds = 30;
    static constexpr int PeekMilliseconds = 60;

    static void VibratePop();
    static void VibratePeek();
};

}  // namespace game
