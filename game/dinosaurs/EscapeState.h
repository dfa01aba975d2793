#pragma once
// EscapeState: a wild dinosaur runs along its loop, away from the keeper, at
// its run speed, until it reaches a point far enough from the keeper; there
// the loop moves to where it stands and it wanders again.
#include <glm/glm.hpp>

#include "engine/scene/Transform.h"
#include "game/dinosaurs/IState.h"

namespace game {

class DinosaurBrain;

class EscapeState : public IState {
public:
    explicit EscapeState(DinosaurBrain& owner) : owner(owner) {}

    void Enter() override;
    void Execute() override;
    void Exit() override;
    const char* Name() const override { return "EscapeState"; }

    DinosaurBrain& owner;
    engine::Ref<engine::Transform> player;
    float maxDistance = 0.0f;
    int destPoint = 0;
    int sign = 1;
    glm::vec3 forward{0.0f};
    glm::vec3 toOther{0.0f};

private:
    void FindClosest();
};

}  // namespace game
