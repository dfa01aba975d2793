#pragma once
// Text: a label drawn in the element's rectangle. Over the 3D scene a label
// stays readable with an outline (a rim of outlineWidth canvas units around
// every glyph) or a drop shadow (a copy shadowOffset canvas units away, y up),
// or both; a width of 0 or an offset of (0, 0) draws none.
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    bool wordWrap = true;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{0.0f};
};

}  // namespace engine
