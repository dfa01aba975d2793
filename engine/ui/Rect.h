#pragma once
// Rect: an axis-aligned rectangle by its lower-left corner and size.
#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
