#pragma once
// FontAtlas: a TrueType font baked into a one-channel glyph atlas with
// stb_truetype, and text laid out as textured quads. Knows nothing of GL so
// layout can be tested headless.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace app::desktop {

struct GlyphQuad {
    glm::vec2 min, max;      // pixels, y down, relative to the first line's top left
    glm::vec2 uvMin, uvMax;  // atlas coordinates
};

class FontAtlas {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Throws std::runtime_error naming the file when it cannot be read or is
    // not a font.
    explicit FontAtlas(const std::filesystem::path& fontFile, float bakeSize = 48.0f, int atlasSize = 1024);

    int AtlasSize() const { return atlasSize_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    float BakeSize() const { return bakeSize_; }

    // Quads of the UTF-8 text at pixelSize; lines split at '\n'. Characters
    // the atlas lacks show as '?'.
    std::vector<GlyphQuad> Layout(std::string_view text, float pixelSize) const;
    // Width of the widest line and the height of all lines.
    glm::vec2 Measure(std::string_view text, float pixelSize) const;
    float LineHeight(float pixelSize) const { return lineHeight_ * pixelSize / bakeSize_; }

private:
    struct Glyph {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    const Glyph* Find(uint32_t codepoint) const;

    float bakeSize_;
    int atlasSize_;
    float ascent_ = 0.0f, lineHeight_ = 0.0f;
    std::vector<uint8_t> pixels_;
    struct Range {
        uint32_t first;
        std::vector<Glyph> glyphs;
    };
    std::vector<Range> ranges_;
};

}  // namespace app::desktop
