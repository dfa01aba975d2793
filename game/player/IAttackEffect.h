#pragma once
// IAttackEffect: the charm beam on the keeper, which the keeper tells who it
// is and aims at the dinosaur being charmed. The dinosaurs' folder implements
// it (AttackFX); the keeper finds it among its descendants.
#include "engine/scene/Transform.h"
#include "game/player/ICharmTarget.h"

namespace game {

class IAttackEffect {
public:
    virtual ~IAttackEffect() = default;
    virtual void SetPlayer(engine::Transform& keeper) = 0;
    virtual void SetTarget(ICharmTarget& target) = 0;
};

}  // namespace game
