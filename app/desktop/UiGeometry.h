#pragma once
// UiGeometry: the triangles of canvas items and labels in screen pixels,
// built on the CPU so fills and text placement can be tested without GL.
// Each vertex says whether it samples the glyph atlas (text) or is solid.
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/FrameDescription.h"

namespace app::desktop {

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    float textured;  // 1: alpha from the atlas, 0: solid colour
    glm::vec4 color;
};

class UiGeometry {
public:
    explicit UiGeometry(const FontAtlas& font) : font_(font) {}

    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
    // The part of a rectangle an image with this fill shows: horizontal from
    // the left (or right), vertical from the bottom (or top), radial clockwise
    // from radialStart (or counter-clockwise).
    void AddFilledRect(const UiDraw& item);
    // Text in the item's box, aligned both ways, wrapped at spaces if asked.
    void AddText(const UiDraw& item);
    // The text with line breaks added between words so no line is wider than
    // width (a word longer than the width keeps a line of its own).
    std::string Wrap(const std::string& text, float pixelSize, float width) const;
    void Add(const UiDraw& item);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    void Clear() { vertices_.clear(); }

private:
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
    const FontAtlas& font_;
    std::vector<UiVertex> vertices_;
};

}  // namespace app::desktop
