#pragma once
// Tweens of material parameters ("_Clip" while an obstacle dissolves,
// "_FresnelPower", colours). The material is the target, so
// Tweens::Kill(material) ends them.
#include <string>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {

class RenderTweens {
public:
    static Tween MaterialFloat(Material& material, std::string property, float to, float duration);
    static Tween MaterialColor(Material& material, glm::vec4 to, float duration);
    static Tween MaterialFade(Material& material, float opacity, float duration);
};

}  // namespace engine
