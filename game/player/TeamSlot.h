#pragma once
// TeamSlot: a marker for a place in the keeper's team, empty until taken.
// Nothing reads it yet; content may place it.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class TeamSlot : public engine::Component {
public:
    bool IsEmpty = true;
    std::string TypeName() const override { return "TeamSlot"; }
};

}  // namespace game
