#include "game/dinosaurs/StateMachine.h"

namespace game {

void StateMachine::ChangeState(std::shared_ptr<IState> newState) {
    // The replaced state may be the caller (a state changing the state from
    // its own Enter or Execute): it lives until this call returns.
    std::shared_ptr<IState> old = currentState_;
    if (old) old->Exit();
    currentState_ = std::move(newState);
    if (currentState_) {
        std::shared_ptr<IState> entering = currentState_;
        entering->Enter();
    }
}

void StateMachine::Update() {
    if (!currentState_) return;
    std::shared_ptr<IState> running = currentState_;
    running->Execute();
}

}  // namespace game
