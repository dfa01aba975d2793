#pragma once
// WanderState: a wild dinosaur walks its loop of pattern points, pausing at
// each one, in the direction that suits the camera.
#include <memory>

#include "engine/render/Camera.h"
#include "game/dinosaurs/IState.h"

namespace game {

class DinosaurBrain;

class WanderState : public IState, public std::enable_shared_from_this<WanderState> {
public:
    explicit WanderState(DinosaurBrain& owner) : owner(owner) {}

    void Enter() override;
    void Execute() override;
    void Exit() override;
    const char* Name() const override { return "WanderState"; }
    void GotoNextPoint();

    DinosaurBrain& owner;
    bool baseAutoBreaking = true;
    int destPoint = 2147483647;  // none chosen yet
    int sign = 1;
    float randomWaitTime = 0.0f;
    float time = 0.0f;
    engine::Ref<engine::Camera> camera;
};

}  // namespace game
