#pragma once
// OverlayRenderer: the canvases over the 3D scene, in screen pixels, one
// draw call per frame with the glyph atlas.
#include <GLES3/gl3.h>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/FrameDescription.h"
#include "app/desktop/GlProgram.h"
#include "app/desktop/UiGeometry.h"

namespace app::desktop {

class OverlayRenderer {
public:
    explicit OverlayRenderer(const FontAtlas& font);
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    void Draw(const FrameDescription& frame, glm::vec2 screenSize);

private:
    UiGeometry geometry_;
    GlProgram program_;
    GLuint texture_ = 0, vao_ = 0, vbo_ = 0;
};

}  // namespace app::desktop
