#pragma once
// StateMachine: the current behaviour state of a dinosaur's brain.
#include <memory>

#include "game/dinosaurs/IState.h"

namespace game {

class StateMachine {
public:
    // Exits the current state (if any), makes newState current and enters it.
    void ChangeState(std::shared_ptr<IState> newState);
    // Runs the current state's Execute, if there is one.
    void Update();
    IState* CurrentState() const { return currentState_.get(); }
    const std::shared_ptr<IState>& Current() const { return currentState_; }

    // Whether the current state is of type T.
    template <class T> bool Is() const { return dynamic_cast<T*>(currentState_.get()) != nullptr; }

private:
    std::shared_ptr<IState> currentState_;
};

}  // namespace game
