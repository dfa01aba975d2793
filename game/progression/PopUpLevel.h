#pragma once
// PopUpLevel: marks one row of the passive income pop-up (one park level).
#include <string>

#include "engine/scene/Component.h"

namespace game {

class PopUpLevel : public engine::Component {
public:
    std::string TypeName() const override { return "PopUpLevel"; }
};

}  // namespace game
