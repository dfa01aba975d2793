#include "engine/anim/LimbSwing.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

LimbSwing::Part* LimbSwing::PartFor(const std::string& path) {
    for (auto& [name, part] : parts_)
        if (name == path) return &part;
    return nullptr;
}

void LimbSwing::Start() {
    parts_.clear();
    for (const auto& m : motions) {
        if (PartFor(m.target)) continue;
        Transform* t = transform().Find(m.target);
        if (!t) continue;
        Part part;
        part.transform = t;
        part.restRotation = t->localRotation();
        part.restPosition = t->localPosition();
        parts_.emplace_back(m.target, part);
    }
}

void LimbSwing::LateUpdate() {
    AnimatorStateInfo state;
    if (Animator* a = animator.Get(); a && a->isActiveAndEnabled() && a->layerCount() > 0)
        state = a->GetCurrentAnimatorStateInfo(0);
    const float dt = world().time().deltaTime;
    const float follow = 1.0f - std::exp(-blendSpeed * dt);
    for (auto& [path, part] : parts_) {
        Transform* t = part.transform.Get();
        if (!t) continue;
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        glm::vec3 offset(0.0f);
        for (const auto& m : motions) {
            if (m.target != path || !state.IsName(m.state)) continue;
            const float wave = std::sin(glm::two_pi<float>() * (state.normalizedTime * m.cycles + m.phase));
            const float len = glm::length(m.axis);
            if (len > 1e-6f) rotation = glm::angleAxis(glm::radians(m.angle * wave), m.axis / len) * rotation;
            offset.y += m.lift * wave;
        }
        part.rotation = glm::slerp(part.rotation, rotation, follow);
        part.offset += (offset - part.offset) * follow;
        t->SetLocalRotation(part.rotation * part.restRotation);
        t->SetLocalPosition(part.restPosition + part.offset);
    }
}

}  // namespace engine
