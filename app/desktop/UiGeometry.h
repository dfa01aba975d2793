#pragma once
// UiGeometry: the triangles of canvas items and labels in screen pixels,
// built on the CPU so fills, nine-slices and text placement can be tested
// without GL. Each vertex says whether it is solid, samples the glyph atlas
// (text) or a picture (a sprite page or a preview's texture); vertices come
// in batches of one picture each.
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/FrameDescription.h"

namespace app::desktop {

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    float textured;  // 0: solid colour, 1: alpha from the glyph atlas, 2: colour from the batch's picture
    glm::vec4 color;
};

// A run of vertices drawn with one sprite page bound (-1: none needed), or
// one preview's GL texture (0: none).
struct UiBatch {
    int page = -1;
    unsigned texture = 0;
    size_t first = 0, count = 0;
    bool needsPicture() const { return page >= 0 || texture != 0; }
};

class UiGeometry {
public:
    explicit UiGeometry(const FontAtlas& font) : font_(font) {}

    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
    // The part of a rectangle an image with this fill shows: horizontal from
    // the left (or right), vertical from the bottom (or top), radial clockwise
    // from radialStart (or counter-clockwise).
    void AddFilledRect(const UiDraw& item);
    // A sprite cut in nine: corners keep their size, edges stretch one way,
    // the middle both. Borders wider than the box shrink to share it. A
    // horizontal or vertical fill shows the part of it that it covers.
    void AddSliced(const UiDraw& item);
    // Text in the item's box, aligned both ways, wrapped at spaces if asked,
    // over its shadow and outline.
    void AddText(const UiDraw& item);
    // The text with line breaks added between words so no line is wider than
    // width (a word longer than the width keeps a line of its own).
    std::string Wrap(const std::string& text, float pixelSize, float width) const;
    void Add(const UiDraw& item);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    void Clear() {
        vertices_.clear();
        batches_.clear();
    }

private:
    // How positions map to sprite coordinates while an item is added.
    struct Mapping {
        bool sprite = false;
        glm::vec2 min{0.0f}, max{1.0f}, uvMin{0.0f}, uvMax{1.0f};
    };
    void Fill(const UiDraw& item);
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    void Glyphs(const std::string& text, const UiDraw& item, glm::vec2 offset, glm::vec4 color);
    void Push(const UiVertex& v);
    void UsePicture(int page, unsigned texture);
    const FontAtlas& font_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    Mapping mapping_;
};

}  // namespace app::desktop
