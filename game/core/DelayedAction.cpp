/*
 * TakeAction starts a coroutine that waits, then invokes the list unless it is empty.
 */
#include "game/core/DelayedAction.h"

namespace game {

void DelayedAction::TakeAction() { StartRoutine(Run()); }

engine::Routine DelayedAction::Run() {
    co_await engine::Wait(duration);
    if (!action.Empty()) action.Invoke();
}

}  // namespace game
