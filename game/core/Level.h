#pragma once
// Level: the root of every park level template. On its first frame it hides
// the content of every tile purchase that is not bought yet; the content
// appears when the tile is bought.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class Level : public engine::Component {
public:
    // Where the keeper is placed when the level is loaded (authored).
    engine::Ref<engine::GameObject> levelStartPos;
    // The tile purchases (ILevelTile components) among the active
    // descendants, collected on the first frame.
    std::vector<engine::Ref<engine::Component>> tilePurchases;

    void Start() override;
    std::string TypeName() const override { return "Level"; }
};

}  // namespace game
