#pragma once
// Level: the root of every park level template.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class Level : public engine::Component {
public:
    // Where the keeper is placed when the level is loaded (authored).
    engine::Ref<engine::GameObject> levelStartPos;
};

}  // namespace game
