#pragma once
// OverlayRenderer: the canvases over the 3D scene, in screen pixels: one
// draw call per sprite page or preview texture used, with the glyph atlas
// always bound. Colours blend premultiplied, as the rasterised sprites and
// the preview textures come.
#include <GLES3/gl3.h>

#include <vector>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/FrameDescription.h"
#include "app/desktop/GlProgram.h"
#include "app/desktop/SpriteAtlas.h"
#include "app/desktop/UiGeometry.h"

namespace app::desktop {

class OverlayRenderer {
public:
    OverlayRenderer(const FontAtlas& font, const engine::SpriteCatalog& sprites);
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    void Draw(const FrameDescription& frame, glm::vec2 screenSize);

private:
    void Upload();

    UiGeometry geometry_;
    SpriteAtlas atlas_;
    std::vector<UiDraw> items_;
    GlProgram program_;
    GLuint texture_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<GLuint> pages_;
};

}  // namespace app::desktop
