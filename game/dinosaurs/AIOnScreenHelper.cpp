/*
 * Turns the model's visibility callbacks into the brain's onScreen flag and enabled state; the
 * brain is looked up in the parents on first need and kept.
 */
#include "game/dinosaurs/AIOnScreenHelper.h"

#include "game/dinosaurs/DinosaurBrain.h"

namespace game {

DinosaurBrain* AIOnScreenHelper::Brain() {
    if (!brain) brain = GetComponentInParent<DinosaurBrain>(true);
    return brain.Get();
}

void AIOnScreenHelper::Start() { Brain(); }

void AIOnScreenHelper::OnBecameInvisible() {
    DinosaurBrain* b = Brain();
    if (!b) return;
    IState* state = b->stateMachine.CurrentState();
    // Returns before either change, so such a state keeps onScreen as it was too.
    if (state && state->RunsOffScreen()) return;
    b->onScreen = false;
    b->SetEnabled(false);
}

void AIOnScreenHelper::OnBecameVisible() {
    DinosaurBrain* b = Brain();
    if (!b) return;
    b->onScreen = true;
    b->SetEnabled(true);
}

}  // namespace game
