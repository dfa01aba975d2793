/*
 * Looks an object up by name from a routine and parents this one to it.
 */
#include "game/player/AutoFollow.h"

#include "engine/scene/Transform.h"

namespace game {

void AutoFollow::StartFollow() { StartRoutine(Attach()); }

engine::Routine AutoFollow::Attach() {
    target = engine::GameObject::Find(objectName);
    // A maxRetryCount of 3 means up to four searches, the last after about 0.3 s.
    for (int retries = 0; !target && retries < maxRetryCount; ++retries) {
        co_await engine::Wait(RetryInterval);
        target = engine::GameObject::Find(objectName);
    }
    if (!target) co_return;
    transform().SetParent(&target->transform(), true);
    transform().SetLocalPosition(followOffset);
}

}  // namespace game
