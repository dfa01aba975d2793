#pragma once
// SleepState: a dinosaur lies asleep in an enclosure that has no food, and
// wakes to stroll again in the first frame its enclosure has some.
#include "game/dinosaurs/IState.h"

namespace game {

class DinosaurBrain;

class SleepState : public IState {
public:
    explicit SleepState(DinosaurBrain& owner) : owner(owner) {}

    void Enter() override;
    void Execute() override;
    void Exit() override;
    const char* Name() const override { return "SleepState"; }

    DinosaurBrain& owner;
};

// The area mask of the ground inside enclosures (every area when the
// navigation set-up has none of that name).
int EnclosureAreaMask();

}  // namespace game
