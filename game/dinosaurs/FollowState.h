#pragma once
// FollowState: a tamed dinosaur follows the keeper as one of its followers.
// Every frame it heads for the point of the navigation mesh nearest to the
// keeper (within twice its agent's height, on the walkable, park-tile and
// wild areas), at its species' follower speed plus the keeper's speed bonus.
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/dinosaurs/IState.h"

namespace game {

class DinosaurBrain;

class FollowState : public IState {
public:
    // Areas 0, 2 and 3 (the walkable ground, the park tiles and the wild).
    static constexpr int KeeperAreaMask = 13;

    explicit FollowState(DinosaurBrain& owner) : owner(owner) {}

    void Enter() override;
    void Execute() override;
    void Exit() override {}
    const char* Name() const override { return "FollowState"; }
    // A follower keeps up with the keeper wherever the camera looks.
    bool RunsOffScreen() const override { return true; }

    DinosaurBrain& owner;
    engine::Ref<engine::Transform> target;  // the keeper

private:
    engine::Transform* Keeper() const;
};

}  // namespace game
