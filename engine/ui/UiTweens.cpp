/*
 * Each function builds a tween from a getter and a setter on one component and marks that
 * component as the target. The lambdas copy a pointer taken from the reference argument, so they
 * stay usable after the call returns, for as long as the component lives.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween UiTweens::Fill(Image& image, float to, float duration) {
    Image* i = &image;
    return Tweens::Float([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration)
        .SetTarget(i);
}

// Writes all four channels, so a Fade running on the same graphic competes with it for alpha.
Tween UiTweens::Color(Graphic& graphic, glm::vec4 to, float duration) {
    Graphic* g = &graphic;
    return Tweens::Vector4([g] { return g->color; }, [g](glm::vec4 v) { g->color = v; }, to, duration).SetTarget(g);
}

Tween UiTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::Float([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration).SetTarget(g);
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::Float([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration).SetTarget(g);
}

// The position travels as a Vector3 with z 0 at both ends, and the setter drops z again.
Tween UiTweens::AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    return Tweens::Vector3([r] { return glm::vec3(r->anchoredPosition(), 0.0f); },
                           [r](glm::vec3 v) { r->SetAnchoredPosition(glm::vec2(v)); }, glm::vec3(to, 0.0f), duration)
        .SetTarget(r);
}

}  // namespace engine
