#include "app/desktop/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/constants.hpp>

namespace app::desktop {

void UiGeometry::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    for (glm::vec2 p : {a, b, c}) vertices_.push_back({p, {0.0f, 0.0f}, 0.0f, color});
}

void UiGeometry::AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.0f) return;
    Triangle(min, {max.x, min.y}, max, color);
    Triangle(min, max, {min.x, max.y}, color);
}

void UiGeometry::AddFilledRect(const UiDraw& item) {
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
                glm::vec2 d{std::sin(angle), -std::cos(angle)};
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
            const float c = std::atan2(half.x, half.y);
            for (float corner : {c, glm::pi<float>() - c, glm::pi<float>() + c, turn - c}) {
                float offset = std::fmod(sign * (corner - start) + 2.0f * turn, turn);
                if (offset < total) sweep.push_back(offset);
            }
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
    while (i <= text.size()) {
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        std::string candidate = line.empty() ? word : line + " " + word;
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
        glm::vec2 at = glm::floor(origin + glm::vec2(0.0f, lineHeight * static_cast<float>(line)));  // whole pixels keep glyphs crisp
        for (const GlyphQuad& q : font_.Layout(part, item.pixelSize)) {
            glm::vec2 a = at + q.min, b = at + q.max;
            UiVertex v[4] = {{a, q.uvMin, 1.0f, item.color},
                             {{b.x, a.y}, {q.uvMax.x, q.uvMin.y}, 1.0f, item.color},
                             {b, q.uvMax, 1.0f, item.color},
                             {{a.x, b.y}, {q.uvMin.x, q.uvMax.y}, 1.0f, item.color}};
            for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[k]);
        }
        start = end + 1;
    }
}

void UiGeometry::Add(const UiDraw& item) {
    if (item.kind == UiDraw::Kind::Rect)
        AddFilledRect(item);
    else
        AddText(item);
}

}  // namespace app::desktop
