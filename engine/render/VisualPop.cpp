#include "engine/render/VisualPop.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

namespace engine {

void VisualPop::LateUpdate() {
    Animator* a = animator.Get();
    if (!a) a = gameObject().GetComponent<Animator>();
    AnimatorStateInfo info;
    if (a && a->isActiveAndEnabled() && a->layerCount() > 0) info = a->GetCurrentAnimatorStateInfo(0);
    if (!info.IsName(state)) {
        popping_ = false;
        scale_ = 1.0f;
        return;
    }
    if (!popping_) {
        // The middle of what is drawn, on its lowest point: it grows out of the ground.
        bool any = false;
        Bounds all;
        for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>()) {
            const Bounds b = r->bounds();
            if (!any) all = b;
            all.Encapsulate(b.min());
            all.Encapsulate(b.max());
            any = true;
        }
        pivot_ = any ? glm::vec3(all.center.x, all.min().y, all.center.z) : transform().position();
        popping_ = true;
    }
    scale_ = std::max(0.0f, EaseValue(Ease::OutBack, std::clamp(info.normalizedTime, 0.0f, 1.0f)));
}

glm::mat4 VisualPop::Apply(const glm::mat4& model) const {
    if (scale_ == 1.0f) return model;
    return glm::translate(glm::mat4(1.0f), pivot_) * glm::scale(glm::mat4(1.0f), glm::vec3(scale_)) *
           glm::translate(glm::mat4(1.0f), -pivot_) * model;
}

}  // namespace engine
