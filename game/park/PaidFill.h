#pragma once
// PaidFill: the part of a purchase spot's square that shows how much of the
// price is paid, filling the square from its front edge as the cash drains
// into it. It only reads the spot it sits under.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace game {

class PaidFill : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Image> fill;  // a filled image over the square

    void LateUpdate() override;
};

}  // namespace game
