#pragma once
// VisitorPath: marks a walkway object that a purchase opens.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class VisitorPath : public engine::Component {
public:
    engine::Ref<engine::GameObject> isThereEnclosure;  // authored; the game does not read it
    std::string TypeName() const override { return "VisitorPath"; }
};

}  // namespace game
