/*
 * Builds each tween from a getter and a setter that hold a raw pointer to the material, which does
 * not keep it alive. MaterialFade writes alpha alone, while MaterialColor writes the whole colour,
 * so running both on one material makes them compete for alpha.
 */
#include "engine/render/RenderTweens.h"

namespace engine {

Tween RenderTweens::MaterialFloat(Material& material, std::string property, float to, float duration) {
    Material* m = &material;
    return Tweens::Float([m, property] { return m->GetFloat(property); },
                         [m, property](float v) { m->SetFloat(property, v); }, to, duration)
        .SetTarget(m);
}

Tween RenderTweens::MaterialColor(Material& material, glm::vec4 to, float duration) {
    Material* m = &material;
    return Tweens::Vector4([m] { return m->color; }, [m](glm::vec4 v) { m->color = v; }, to, duration).SetTarget(m);
}

Tween RenderTweens::MaterialFade(Material& material, float opacity, float duration) {
    Material* m = &material;
    return Tweens::Float([m] { return m->color.a; }, [m](float v) { m->color.a = v; }, opacity, duration).SetTarget(m);
}

}  // namespace engine
