/*
 * Bakes a fixed set of characters into one bitmap at a single size, then scales those glyphs to
 * any requested size. The constructor does the font work and the font data is dropped afterwards,
 * so later calls use only the stored glyph boxes and metrics. Layout and Measure decode text and
 * advance the pen by the same rules; a change to one must be made in the other, or aligned text
 * will drift from its measured width.
 */
#include "app/desktop/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace app::desktop {
namespace {

// Decodes one UTF-8 sequence; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    // Plain char may be signed, so bytes from 0x80 up are made unsigned before the bit tests.
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // Only the lead byte has been consumed here, so decoding resumes at the byte after it.
    if (extra < 0 || i + static_cast<size_t>(extra) > text.size()) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask
    // 0x0F, so cp goes 0x2, 0x82, 0x20AC, the euro sign.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        uint8_t next = byte(i);
        // The offending byte is not consumed, because it may start a character of its own: C3 41
        // reads as U+FFFD and then 'A'.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

FontAtlas::FontAtlas(const std::filesystem::path& fontFile, float bakeSize, int atlasSize)
    : bakeSize_(bakeSize), atlasSize_(atlasSize) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read font " + fontFile.string());
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw std::runtime_error("not a TrueType font: " + fontFile.string());
    float scale = stbtt_ScaleForPixelHeight(&info, bakeSize_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    // Descent is negative in font metrics, so subtracting it adds the part below the baseline.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    // Latin, Latin-1 and the few symbols game texts use (arrows, stars, euro).
    const std::pair<uint32_t, int> wanted[] = {{32, 95}, {160, 96}, {0x2190, 4}, {0x2605, 2}, {0x20AC, 1}, {0x2022, 1}};
    pixels_.assign(static_cast<size_t>(atlasSize_) * static_cast<size_t>(atlasSize_), 0);
    stbtt_pack_context pack;
    // One pixel of padding between glyphs keeps filtered sampling from picking up a neighbour's
    // edge.
    if (!stbtt_PackBegin(&pack, pixels_.data(), atlasSize_, atlasSize_, 0, 1, nullptr))
        throw std::runtime_error("cannot pack font atlas for " + fontFile.string());
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (auto [first, count] : wanted) {
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(count));
        stbtt_PackFontRange(&pack, data.data(), 0, bakeSize_, static_cast<int>(first), count, chars.data());
        Range range{first, {}};
        for (const auto& pc : chars)
            range.glyphs.push_back({pc.x0, pc.y0, pc.x1, pc.y1, pc.xoff, pc.yoff, pc.xadvance, pc.xoff2, pc.yoff2});
        ranges_.push_back(std::move(range));
    }
    stbtt_PackEnd(&pack);
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    for (const auto& r : ranges_)
        if (codepoint >= r.first && codepoint < r.first + r.glyphs.size()) {
            const Glyph& g = r.glyphs[codepoint - r.first];
            // A glyph the font lacks packs as an empty box with no advance.
            if (g.xadvance <= 0.0f && codepoint != ' ') return nullptr;
            return &g;
        }
    return nullptr;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float pixelSize) const {
    std::vector<GlyphQuad> quads;
    const float k = pixelSize / bakeSize_;
    const float inv = 1.0f / static_cast<float>(atlasSize_);
    // Glyph offsets are relative to the baseline, so the pen starts one ascent down to put the top
    // of the first line at 0.
    float x = 0.0f, baseline = ascent_ * k;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            x = 0.0f;
            baseline += lineHeight_ * k;
            continue;
        }
        const Glyph* g = Find(cp);
        // Malformed bytes end up here too, since U+FFFD is in none of the baked ranges.
        if (!g) g = Find('?');
        if (!g) continue;
        // A glyph without pixels, such as a space, adds no quad but still moves the pen.
        if (g->x1 > g->x0) {
            GlyphQuad q;
            q.min = {x + g->xoff * k, baseline + g->yoff * k};
            q.max = {x + g->xoff2 * k, baseline + g->yoff2 * k};
            q.uvMin = {static_cast<float>(g->x0) * inv, static_cast<float>(g->y0) * inv};
            q.uvMax = {static_cast<float>(g->x1) * inv, static_cast<float>(g->y1) * inv};
            quads.push_back(q);
        }
        x += g->xadvance * k;
    }
    return quads;
}

glm::vec2 FontAtlas::Measure(std::string_view text, float pixelSize) const {
    const float k = pixelSize / bakeSize_;
    float width = 0.0f, x = 0.0f;
    // Empty text has no height, while a trailing newline counts as a further line: "a\n" measures
    // two.
    int lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            width = std::max(width, x);
            x = 0.0f;
            ++lines;
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g) g = Find('?');
        if (g) x += g->xadvance * k;
    }
    // The last line has no newline to close it, so its width is taken in here.
    width = std::max(width, x);
    return {width, static_cast<float>(lines) * lineHeight_ * k};
}

}  // namespace app::desktop
