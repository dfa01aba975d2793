#pragma once
// Drop: on every item that flies into a stack. The stack has already parented
// the item to its slot keeping the world position, so jumping to local zero
// carries it from where it was into the slot.
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class Drop : public engine::Component {
public:
    // Jumps into the slot; hides the item on landing when willCloseAtEnd.
    void JumpToLocalZero(bool willCloseAtEnd);
    // Jumps into the slot while scaling uniformly to scale.
    void JumpAndSetScale(float scale);
    // Snaps into the slot at once.
    void SetPosToLocalZero();

    std::string TypeName() const override { return "Drop"; }

    static constexpr float JumpPower = 5.0f;
    static constexpr float JumpTime = 1.0f;
    static constexpr float TurnTime = 0.5f;

private:
    engine::Tween JumpHome();
};

}  // namespace game
