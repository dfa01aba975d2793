#pragma once
// CanvasCollector: the interface's images and texts as canvas items, in the
// order they are drawn: world-space canvases (labels over buildings, health
// bars) under the screen overlay, lower sorting orders first, and inside a
// canvas parents before children in sibling order, so what is drawn last is
// what the pointer finds on top. An image names its sprite (looked up in the
// world's SpriteCatalog: size, aspect, nine-slice borders); one without a
// sprite, or whose sprite the catalog lacks, draws as its tinted rectangle.
// An image showing a live preview names the preview's texture instead.
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/FrameDescription.h"
#include "engine/scene/World.h"

namespace engine {
class Canvas;
}

namespace app::desktop {

class CanvasCollector {
public:
    // screenSize: the drawable's pixels; items come out with y from the top.
    static void Collect(engine::World& world, glm::vec2 screenSize, std::vector<UiDraw>& out);
    // Root canvases from the bottom up.
    static std::vector<engine::Canvas*> RootCanvasesBottomFirst(engine::World& world);
};

}  // namespace app::desktop
