#pragma once
// Tweens of interface values: an image's fill, a graphic's colour and fade,
// a canvas group's alpha, an element's anchored position. The component is
// the target, so Tweens::Kill(component) ends them and they die with it.
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
public:
    static Tween Fill(Image& image, float to, float duration);
    static Tween Color(Graphic& graphic, glm::vec4 to, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
};

}  // namespace engine
