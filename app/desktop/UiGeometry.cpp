/*
 * Turns each UiDraw into plain triangles appended to one vertex list, in the order the items are
 * added, so later items lie over earlier ones. Add picks the path: text goes through Glyphs,
 * sliced sprites through Quad, the rest through Fill and Triangle. Every path ends in Push, which
 * counts the vertex into the last batch, so UsePicture has to run before an item's vertices are
 * pushed. mapping_ is set only while AddFilledRect runs and tells Triangle whether to give its
 * vertices sprite coordinates.
 */
#include "app/desktop/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/constants.hpp>

namespace app::desktop {

// Items without a picture join any batch; a batch without one takes the first picture it meets.
void UiGeometry::UsePicture(int page, unsigned texture) {
    // Page 0, then text, then page 0 again stays one batch, while pages 0, 1, 0 make three:
    // batches are not merged across one another, since that would change what lies on top.
    const UiBatch wanted{page, texture, vertices_.size(), 0};
    if (!batches_.empty()) {
        UiBatch& last = batches_.back();
        if (!wanted.needsPicture()) return;
        if (!last.needsPicture()) {
            // The vertices already in this batch are solid or glyphs and do not sample a picture,
            // so giving it one now leaves them as they were.
            last.page = page;
            last.texture = texture;
            return;
        }
        if (last.page == page && last.texture == texture) return;
    }
    batches_.push_back(wanted);
}

void UiGeometry::Push(const UiVertex& v) {
    // AddRect can be called directly, without UsePicture, so the first vertex may find no batch to
    // be counted in.
    if (batches_.empty()) batches_.push_back({-1, 0, 0});
    vertices_.push_back(v);
    ++batches_.back().count;
}

void UiGeometry::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    for (glm::vec2 p : {a, b, c}) {
        if (!mapping_.sprite) {
            Push({p, {0.0f, 0.0f}, 0.0f, color});
            continue;
        }
        // t is the point's share of the item's box, 0 at min and 1 at max, which is then spread
        // over the sprite's uv range. The lower bound on the divisor keeps a box without width or
        // height from dividing by zero.
        glm::vec2 t = (p - mapping_.min) / glm::max(mapping_.max - mapping_.min, glm::vec2(1e-6f));
        Push({p, mapping_.uvMin + t * (mapping_.uvMax - mapping_.uvMin), 2.0f, color});
    }
}

void UiGeometry::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    if (max.x <= min.x || max.y <= min.y) return;
    UiVertex v[4] = {{min, uvMin, 2.0f, color},
                     {{max.x, min.y}, {uvMax.x, uvMin.y}, 2.0f, color},
                     {max, uvMax, 2.0f, color},
                     {{min.x, max.y}, {uvMin.x, uvMax.y}, 2.0f, color}};
    // Corners run min, right of min, max, below min; the two triangles share the diagonal from min
    // to max.
    for (int k : {0, 1, 2, 0, 2, 3}) Push(v[k]);
}

void UiGeometry::AddSliced(const UiDraw& item) {
    if (item.color.a <= 0.0f || item.max.x <= item.min.x || item.max.y <= item.min.y) return;
    // Left, bottom, right, top: on screen, and as shares of the sprite.
    const glm::vec4 b = item.borderPixels, f = item.borderShare;
    // Borders come as x left, y bottom, z right, w top, while screen y grows downwards, so w
    // belongs to the first row and y to the last in the arrays below.
    const glm::vec2 size = item.max - item.min;
    // Too small a box: both borders of an axis shrink in proportion.
    const float sx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    // With borders of 20 and 40 in a box 30 high the factor is 0.5, giving 10 and 20: they meet
    // and the middle row has no height.
    const float sy = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    const float xs[4] = {item.min.x, item.min.x + b.x * sx, item.max.x - b.z * sx, item.max.x};
    const float ys[4] = {item.min.y, item.min.y + b.w * sy, item.max.y - b.y * sy, item.max.y};
    const glm::vec2 uv = item.uvMax - item.uvMin;
    // The sprite's shares are not scaled by sx and sy, so a shrunken border shows its whole
    // picture squeezed, not a part of it.
    const float us[4] = {item.uvMin.x, item.uvMin.x + f.x * uv.x, item.uvMax.x - f.z * uv.x, item.uvMax.x};
    const float vs[4] = {item.uvMin.y, item.uvMin.y + f.w * uv.y, item.uvMax.y - f.y * uv.y, item.uvMax.y};
    // A bar filled along one axis shows the part of the sliced picture it covers.
    glm::vec2 clipMin = item.min, clipMax = item.max;
    // Only the clip box depends on the fill; the cuts above stay where they are for a full bar, so
    // corners do not slide or stretch as the amount changes.
    const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (item.fill == FillKind::Horizontal) {
        if (item.fillFromEnd)
            clipMin.x = item.max.x - size.x * amount;
        else
            clipMax.x = item.min.x + size.x * amount;
    } else if (item.fill == FillKind::Vertical) {
        if (item.fillFromEnd)
            clipMax.y = item.min.y + size.y * amount;  // from the top down
        else
            clipMin.y = item.max.y - size.y * amount;  // from the bottom up
    }
    // Called before the cells are clipped, so a bar at 0 can leave a batch whose count is 0.
    UsePicture(item.page, item.texture);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const glm::vec2 a{xs[col], ys[row]}, b{xs[col + 1], ys[row + 1]};
            const glm::vec2 uvA{us[col], vs[row]}, uvB{us[col + 1], vs[row + 1]};
            // A cell from x 10 to 90 clipped at 50 keeps its left half and, through uvAt, the left
            // half of its uv range. Cells wholly outside the clip, or without size, are skipped.
            const glm::vec2 lo = glm::max(a, clipMin), hi = glm::min(b, clipMax);
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            // The cell's picture cut where the cell is cut.
            auto uvAt = [&](glm::vec2 p) { return uvA + (p - a) / glm::max(b - a, glm::vec2(1e-6f)) * (uvB - uvA); };
            Quad(lo, hi, uvAt(lo), uvAt(hi), item.color);
        }
}

void UiGeometry::AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.0f) return;
    Triangle(min, {max.x, min.y}, max, color);
    Triangle(min, max, {min.x, max.y}, color);
}

void UiGeometry::AddFilledRect(const UiDraw& item) {
    // A picture spans the whole box; a fill shows the part it covers.
    const bool picture = item.page >= 0 || item.texture != 0;
    // Kept until Fill returns, then reset; otherwise a later plain AddRect would sample a picture
    // instead of being solid.
    mapping_ = picture ? Mapping{true, item.min, item.max, item.uvMin, item.uvMax} : Mapping{};
    UsePicture(item.page, item.texture);
    Fill(item);
    mapping_ = Mapping{};
}

void UiGeometry::Fill(const UiDraw& item) {
    float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
    glm::vec2 min = item.min, max = item.max;
    switch (item.fill) {
        case FillKind::None:
            AddRect(min, max, item.color);
            return;
        case FillKind::Horizontal: {
            float w = (max.x - min.x) * amount;
            if (item.fillFromEnd)
                AddRect({max.x - w, min.y}, max, item.color);
            else
                AddRect(min, {min.x + w, max.y}, item.color);
            return;
        }
        case FillKind::Vertical: {
            float h = (max.y - min.y) * amount;
            if (item.fillFromEnd)
                AddRect(min, {max.x, min.y + h}, item.color);  // from the top down
            else
                AddRect({min.x, max.y - h}, max, item.color);  // from the bottom up
            return;
        }
        case FillKind::Radial: {
            if (amount <= 0.0f || item.color.a <= 0.0f) return;
            const float turn = glm::two_pi<float>();
            glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
            // The point on the rectangle's edge in direction angle (0 = up, growing clockwise on screen).
            auto edge = [&](float angle) {
                // Screen y grows downwards, hence the minus: angle 0 gives (0, -1), straight up,
                // and a quarter turn gives (1, 0).
                glm::vec2 d{std::sin(angle), -std::cos(angle)};
                // The distance along d to the vertical and to the horizontal sides; the nearer one
                // is the edge. A direction parallel to a side never meets it, so that distance is
                // made huge.
                float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
                float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
                return centre + d * std::min(sx, sy);
            };
            const float total = turn * amount, start = turn * item.radialStart;
            const float sign = item.fillFromEnd ? -1.0f : 1.0f;
            // Sweep offsets from the start: often, and exactly at the corners so the edges stay straight.
            std::vector<float> sweep;
            const int steps = 48;
            for (int i = 0; i <= steps; ++i) sweep.push_back(total * static_cast<float>(i) / steps);
            // The angle from straight up to the top right corner: 45 degrees for a square, about
            // 63.4 for a box twice as wide as high. The other three corners follow by symmetry.
            const float c = std::atan2(half.x, half.y);
            for (float corner : {c, glm::pi<float>() - c, glm::pi<float>() + c, turn - c}) {
                // How far the sweep travels before it reaches the corner. Starting at 90 degrees
                // clockwise, the corner at 45 comes after 315. The two added turns keep the fmod
                // argument positive for a radialStart between 0 and 1.
                float offset = std::fmod(sign * (corner - start) + 2.0f * turn, turn);
                if (offset < total) sweep.push_back(offset);
            }
            // The corners were appended after the even steps; neighbours must be in order for the
            // triangles to form a fan without overlaps.
            std::sort(sweep.begin(), sweep.end());
            for (size_t i = 0; i + 1 < sweep.size(); ++i)
                Triangle(centre, edge(start + sign * sweep[i]), edge(start + sign * sweep[i + 1]), item.color);
            return;
        }
    }
}

std::string UiGeometry::Wrap(const std::string& text, float pixelSize, float width) const {
    std::string out, line;
    size_t i = 0;
    // The bound includes text.size() so the last word, or the empty one after a closing newline,
    // is handled too. Spaces at the start of a line vanish, while doubled spaces inside a line are
    // kept.
    while (i <= text.size()) {
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        // The space at the break is dropped. An empty line accepts any word, so one wider than
        // width cannot cause an endless run of breaks.
        if (!line.empty() && font_.Measure(candidate, pixelSize).x > width) {
            out += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
        if (end < text.size() && text[end] == '\n') {
            out += line + "\n";
            line.clear();
        }
        i = end + 1;
    }
    return out + line;
}

void UiGeometry::AddText(const UiDraw& item) {
    if (item.text.empty() || item.color.a <= 0.0f) return;
    const std::string text = item.wrap ? Wrap(item.text, item.pixelSize, item.max.x - item.min.x) : item.text;
    // Text needs no picture, so it joins whatever batch is open. Shadow, outline and text are then
    // pushed in that order, which puts the text on top.
    UsePicture(-1, 0);
    // Alpha fades (a canvas group) reach the effects as they reach the text.
    auto faded = [&](glm::vec4 c) { return glm::vec4(glm::vec3(c), c.a * item.color.a); };
    if (item.shadowPixels != glm::vec2(0.0f) && item.shadowColor.a > 0.0f)
        Glyphs(text, item, item.shadowPixels, faded(item.shadowColor));
    if (item.outlinePixels > 0.0f && item.outlineColor.a > 0.0f) {
        // The glyphs stamped around a circle: eight copies for a thin rim, more for a wide one.
        const float w = item.outlinePixels;
        const int copies = w > 3.0f ? 16 : 8;
        for (int i = 0; i < copies; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(copies);
            Glyphs(text, item, {std::cos(a) * w, std::sin(a) * w}, faded(item.outlineColor));
        }
    }
    Glyphs(text, item, {0.0f, 0.0f}, item.color);
}

void UiGeometry::Glyphs(const std::string& text, const UiDraw& item, glm::vec2 offset, glm::vec4 color) {
    // The height of the whole block sets the vertical start; widths are measured again per line
    // below.
    glm::vec2 size = font_.Measure(text, item.pixelSize);
    glm::vec2 origin(0.0f);
    switch (item.valign) {
        case TextVerticalAlign::Top: origin.y = item.min.y; break;
        case TextVerticalAlign::Middle: origin.y = (item.min.y + item.max.y) * 0.5f - size.y * 0.5f; break;
        case TextVerticalAlign::Bottom: origin.y = item.max.y - size.y; break;
    }
    // Lines are aligned one by one.
    float lineHeight = font_.LineHeight(item.pixelSize);
    size_t start = 0;
    // For "AB\nC" the lines start at 0 and 3, and the next start, 5, is past the size of 4. A
    // closing newline gives an empty last line that draws nothing.
    for (int line = 0; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view part(text.data() + start, end - start);
        float w = font_.Measure(part, item.pixelSize).x;
        switch (item.align) {
            case TextAlign::Left: origin.x = item.min.x; break;
            case TextAlign::Center: origin.x = (item.min.x + item.max.x) * 0.5f - w * 0.5f; break;
            case TextAlign::Right: origin.x = item.max.x - w; break;
        }
        // Whole pixels keep glyphs crisp.
        glm::vec2 at = glm::floor(origin + glm::vec2(0.0f, lineHeight * static_cast<float>(line))) + offset;
        // The offset was added after the floor, so shadow and outline copies keep their fractional
        // distance from the text instead of being rounded separately.
        for (const GlyphQuad& q : font_.Layout(part, item.pixelSize)) {
            glm::vec2 a = at + q.min, b = at + q.max;
            UiVertex v[4] = {{a, q.uvMin, 1.0f, color},
                             {{b.x, a.y}, {q.uvMax.x, q.uvMin.y}, 1.0f, color},
                             {b, q.uvMax, 1.0f, color},
                             {{a.x, b.y}, {q.uvMin.x, q.uvMax.y}, 1.0f, color}};
            for (int k : {0, 1, 2, 0, 2, 3}) Push(v[k]);
        }
        start = end + 1;
    }
}

// Radial fills and items without a sprite page are not sliced: they go to AddFilledRect, which
// stretches the picture over the whole box.
void UiGeometry::Add(const UiDraw& item) {
    if (item.kind == UiDraw::Kind::Text)
        AddText(item);
    else if (item.sliced && item.page >= 0 && item.fill != FillKind::Radial)
        AddSliced(item);
    else
        AddFilledRect(item);
}

}  // namespace app::desktop
