#pragma once
// LevelBounds: the edge of a park level. It sits on the object that holds the
// level's invisible walls (authored colliders that keep walkers on the ground)
// and says how far below the level a body counts as fallen out of it.
// The level's FallGuards read the enabled one.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class Level;

class LevelBounds : public engine::Component {
public:
    // Used while no level's bounds are enabled.
    static constexpr float DefaultKillHeight = -20.0f;

    // A body whose position is below this height has fallen out (authored).
    float killHeight = DefaultKillHeight;

    // The bounds of the level now loaded; null when none is enabled.
    static LevelBounds* Current();
    // The level these bounds belong to (the Level above them), if any.
    Level* OwnLevel() const;

    void OnEnable() override;
    void OnDisable() override;
    ~LevelBounds() override;
    std::string TypeName() const override { return "LevelBounds"; }
};

}  // namespace game
