#pragma once
// Text: a label drawn in the element's rectangle.
#include <string>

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
};

}  // namespace engine
