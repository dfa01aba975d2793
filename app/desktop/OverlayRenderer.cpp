/*
 * Draws the frame's interface items over whatever is already in the framebuffer. Draw gives each
 * sprite item its atlas page and texture coordinates, lets UiGeometry turn the items into vertices
 * and batches, sends changed atlas pages to GL through Upload, and issues one draw call per
 * non-empty batch. The glyph texture stays on unit 0 while unit 1 switches between sprite pages
 * and textures supplied by the items. Construction, drawing and destruction all need a current GL
 * context.
 */
#include "app/desktop/OverlayRenderer.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

namespace app::desktop {
namespace {

// The attribute locations must match the numbers used in the constructor's vertex layout.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aTextured;
layout(location = 3) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out float vTextured;
out vec4 vColor;
void main() {
    vUv = aUv;
    vTextured = aTextured;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// vTextured picks the source: above 1.5 a sprite, above 0.5 a glyph whose red channel is its
// coverage, otherwise plain colour. Vertex colours arrive with straight alpha and are multiplied
// first, so white at alpha 0.5 becomes (0.5, 0.5, 0.5, 0.5), as the GL_ONE blend in Draw expects.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in float vTextured;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
    vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
    if (vTextured > 1.5)
        fragColor = texture(uSprites, vUv) * tint;  // premultiplied sprite or preview, tinted
    else if (vTextured > 0.5)
        fragColor = tint * texture(uAtlas, vUv).r;
    else
        fragColor = tint;
}
)";

}  // namespace

OverlayRenderer::OverlayRenderer(const FontAtlas& font, const engine::SpriteCatalog& sprites)
    : geometry_(font), atlas_(sprites), program_("overlay", kVertex, kFragment) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Glyph rows are one byte per pixel and tightly packed. With GL's default alignment of 4, a
    // width not divisible by 4 would be read skewed and past the end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasSize(), font.AtlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, textured)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

OverlayRenderer::~OverlayRenderer() {
    if (!pages_.empty()) glDeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &texture_);
}

// Mirrors the atlas pages in GL textures, with pages_[i] holding page i. Only rows marked dirty
// are sent.
void OverlayRenderer::Upload() {
    const auto& pages = atlas_.pages();
    const int size = atlas_.pageSize();
    for (size_t i = 0; i < pages.size(); ++i) {
        // Textures are appended in page order, so reaching the end of pages_ means this page has
        // none yet. It gets storage without content, and the dirty rows below fill it.
        if (i == pages_.size()) {
            GLuint t = 0;
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            pages_.push_back(t);
        }
        const auto& page = pages[i];
        // The dirty range excludes its end: 10 to 14 sends four rows starting at byte 10 * size *
        // 4, and equal bounds send nothing.
        if (page.dirtyMax <= page.dirtyMin) continue;
        glBindTexture(GL_TEXTURE_2D, pages_[i]);
        // Undoes the alignment of 1 set for the glyph upload; four-byte pixels always fit it.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyMin, size, page.dirtyMax - page.dirtyMin, GL_RGBA, GL_UNSIGNED_BYTE,
                        &page.rgba[static_cast<size_t>(page.dirtyMin) * static_cast<size_t>(size) * 4]);
        atlas_.MarkUploaded(static_cast<int>(i));
    }
}

void OverlayRenderer::Draw(const FrameDescription& frame, glm::vec2 screenSize) {
    geometry_.Clear();
    atlas_.BeginFrame();
    // The frame is const, and page and texture coordinates have to be filled in, so the items are
    // copied. Reusing the member vector keeps its memory between frames.
    items_.assign(frame.ui.begin(), frame.ui.end());
    for (auto& item : items_) {
        // Plain items need no atlas region, and an item with its own texture keeps the coordinates
        // it came with.
        if (item.sprite.empty() || item.texture != 0) continue;
        SpriteRegion region = atlas_.Get(item.sprite, item.rasterPixels);
        item.page = region.page;
        item.uvMin = region.uvMin;
        item.uvMax = region.uvMax;
    }
    for (const auto& item : items_) geometry_.Add(item);
    const auto& vertices = geometry_.Vertices();
    if (vertices.empty()) return;
    // Comes after all the Get calls, so rows they changed in the atlas are in the textures before
    // anything is drawn.
    Upload();

    // Items cover one another in draw order, not by depth, and the flipped projection below
    // reverses winding, so culling could drop them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    // Bottom and top are swapped to put y = 0 at the top edge: on an 800x600 screen (0, 0) maps to
    // (-1, 1) and (800, 600) to (1, -1).
    program_.Set("uProjection", glm::ortho(0.0f, screenSize.x, screenSize.y, 0.0f, -1.0f, 1.0f));
    program_.Set("uAtlas", 0);
    program_.Set("uSprites", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    for (const UiBatch& batch : geometry_.Batches()) {
        if (batch.count == 0) continue;
        // An item's own texture wins over an atlas page. A batch with neither leaves unit 1 as it
        // was.
        if (batch.texture != 0) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, batch.texture);
        } else if (batch.page >= 0 && static_cast<size_t>(batch.page) < pages_.size()) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(batch.page)]);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    // Puts back unit 0, no blending and depth testing for the drawing that follows. Face culling
    // stays off.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace app::desktop
