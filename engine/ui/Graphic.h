#pragma once
// Graphic: something an interface draws over its RectTransform's rectangle:
// a colour and whether it catches the pointer.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour with the alpha of the canvas groups above it.
    glm::vec4 EffectiveColor() const;
};

}  // namespace engine
