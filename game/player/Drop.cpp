/*
 * Brings an item to the origin of its parent slot, either by tween or at once. JumpHome starts the
 * turn and the jump together and returns the jump, so a caller can attach work to the landing.
 */
#include "game/player/Drop.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

engine::Tween Drop::JumpHome() {
    engine::Transform& t = transform();
    engine::Tweens::Kill(&t);
    engine::Tweens::LocalRotate(t, glm::vec3(0.0f), TurnTime);
    return engine::Tweens::LocalJump(t, glm::vec3(0.0f), JumpPower, 1, JumpTime);
}

void Drop::JumpToLocalZero(bool willCloseAtEnd) {
    // The landing callback checks a reference, since the item may be destroyed during the jump.
    engine::Ref<engine::GameObject> self(&gameObject());
    JumpHome().OnComplete([self, willCloseAtEnd] {
        if (willCloseAtEnd && self) self->SetActive(false);
    });
}

void Drop::JumpAndSetScale(float scale) {
    JumpHome();
    engine::Tweens::Scale(transform(), scale, JumpTime);
}

void Drop::SetPosToLocalZero() {
    engine::Transform& t = transform();
    // A jump still running would move the item off the slot again.
    engine::Tweens::Kill(&t);
    t.SetLocalPosition(glm::vec3(0.0f));
    // The parent's rotation in the world is an identity rotation locally.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
