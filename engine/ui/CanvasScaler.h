#pragma once
// CanvasScaler: how a screen canvas scales with the screen. With
// ScaleWithScreenSize the layout is made for referenceResolution and scaled by
// a blend (in powers of two) of the width and height ratios:
// matchWidthOrHeight 0 follows the width, 1 the height.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    float ScaleFor(glm::vec2 screenSize) const;
};

}  // namespace engine
