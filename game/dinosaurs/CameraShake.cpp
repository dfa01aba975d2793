#include "game/dinosaurs/CameraShake.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void CameraShake::Shake(float amount) {
    engine::Transform& t = transform();
    // Shakes that overlap settle at the place the first one started from.
    if (!shaking_) rest_ = t.localPosition();
    engine::Tweens::Kill(&t);
    t.SetLocalPosition(rest_);
    shaking_ = true;
    engine::Ref<CameraShake> self(this);
    engine::Tweens::ShakePosition(t, duration, glm::vec3(strength * amount), vibrato)
        .SetTarget(&t)
        .OnComplete([self] {
            if (!self) return;
            self->shaking_ = false;
            self->transform().SetLocalPosition(self->rest_);
        });
}

}  // namespace game
