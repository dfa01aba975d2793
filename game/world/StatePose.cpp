#include "game/world/StatePose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace game {

void StatePose::Awake() {
    if (!animator) animator = GetComponentInParent<engine::Animator>(true);
    if (!target) target = &transform();
}

float StatePose::Share(float normalizedTime, bool loop) const {
    float t = loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    if (pingPong) t = 1.0f - std::abs(2.0f * t - 1.0f);
    return t;
}

void StatePose::Apply(float t) {
    if (!target) return;
    target->SetLocalPosition(glm::mix(positionFrom, positionTo, t));
    target->SetLocalRotation(glm::quat(glm::radians(glm::mix(rotationFrom, rotationTo, t))));
    target->SetLocalScale(glm::mix(scaleFrom, scaleTo, t));
}

void StatePose::LateUpdate() {
    if (!animator) return;
    for (int layer = 0; layer < animator->layerCount(); ++layer) {
        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
        if (info.IsName(stateName)) {
            Apply(Share(info.normalizedTime, info.loop));
            return;
        }
    }
}

}  // namespace game
