#include "app/desktop/UiGeometry.h"

#include <algorithm>
#include <cmath>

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
            glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
            // The point on the rectangle's edge in direction angle (0 = up, growing clockwise on screen).
            auto edge = [&](float angle) {
                glm::vec2 d{std::sin(angle), -std::cos(angle)};
                float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
                float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
                return centre + d * std::min(sx, sy);
            };
            const float total = glm::two_pi<float>() * amount;
            const float sign = item.fillFromEnd ? -1.0f : 1.0f;
            // Sample often, and exactly at the corners so the edge stays straight.
            std::vector<float> angles;
            const int steps = 48;
            for (int i = 0; i <= steps; ++i) angles.push_back(total * static_cast<float>(i) / steps);
            for (float corner : {std::atan2(half.x, half.y), glm::pi<float>() - std::atan2(half.x, half.y),
                                 glm::pi<float>() + std::atan2(half.x, half.y), glm::two_pi<float>() - std::atan2(half.x, half.y)})
                if (corner < total) angles.push_back(corner);
            std::sort(angles.begin(), angles.end());
            for (size_t i = 0; i + 1 < angles.size(); ++i)
                Triangle(centre, edge(sign * angles[i]), edge(sign * angles[i + 1]), item.color);
            return;
        }
    }
}

void UiGeometry::AddText(const std::string& text, glm::vec2 min, glm::vec2 max, float pixelSize, TextAlign align,
                         glm::vec4 color) {
    if (text.empty() || color.a <= 0.0f) return;
    glm::vec2 size = font_.Measure(text, pixelSize);
    glm::vec2 origin;
    origin.y = (min.y + max.y) * 0.5f - size.y * 0.5f;
    switch (align) {
        case TextAlign::Left: origin.x = min.x; break;
        case TextAlign::Center: origin.x = (min.x + max.x) * 0.5f - size.x * 0.5f; break;
        case TextAlign::Right: origin.x = max.x - size.x; break;
    }
    origin = glm::floor(origin);  // whole pixels keep glyphs crisp
    for (const GlyphQuad& q : font_.Layout(text, pixelSize)) {
        glm::vec2 a = origin + q.min, b = origin + q.max;
        UiVertex v[4] = {{a, q.uvMin, 1.0f, color},
                         {{b.x, a.y}, {q.uvMax.x, q.uvMin.y}, 1.0f, color},
                         {b, q.uvMax, 1.0f, color},
                         {{a.x, b.y}, {q.uvMin.x, q.uvMax.y}, 1.0f, color}};
        for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
    }
}

void UiGeometry::AddOutlinedText(const std::string& text, glm::vec2 centre, float pixelSize, glm::vec4 color) {
    glm::vec4 outline{0.0f, 0.0f, 0.0f, 0.7f * color.a};
    float o = std::max(1.0f, pixelSize / 16.0f);
    for (glm::vec2 d : {glm::vec2(-o, 0), glm::vec2(o, 0), glm::vec2(0, -o), glm::vec2(0, o)})
        AddText(text, centre + d, centre + d, pixelSize, TextAlign::Center, outline);
    AddText(text, centre, centre, pixelSize, TextAlign::Center, color);
}

void UiGeometry::Add(const UiDraw& item) {
    if (item.kind == UiDraw::Kind::Rect)
        AddFilledRect(item);
    else
        AddText(item.text, item.min, item.max, item.pixelSize, item.align, item.color);
}

}  // namespace app::desktop
