#pragma once
// IdleState: a pause. In the wild it ends in wandering; inside an enclosure
// in another stroll. A friendly dinosaur outside its enclosure follows the
// keeper instead.
#include "engine/scene/Component.h"
#include "game/dinosaurs/IState.h"

namespace game {

class DinosaurBrain;

class IdleState : public IState {
public:
    IdleState(DinosaurBrain& owner, bool inCage, engine::Component* enclosure);

    void Enter() override;
    void Execute() override;
    void Exit() override {}
    const char* Name() const override { return "IdleState"; }

    DinosaurBrain& owner;
    float randomWaitTime = 0.0f;
    float time = 0.0f;
    bool inCage = false;
    engine::Ref<engine::Component> enclosure;
};

// A pause length: uniform from idleWaitTimeMin to idleWaitTimeMax + 1.
float RandomIdleWait(const DinosaurBrain& owner);

}  // namespace game
