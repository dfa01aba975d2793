#pragma once
// Easing curves: map a linear progress t in [0, 1] to an eased progress.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

float EaseValue(Ease ease, float t);
// By name as authored ("OutBack", "InOutCubic"); false when unknown.
bool EaseFromName(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace engine
