#pragma once
// What the window tests look for in their pictures: the two window sizes
// they play at, the main interface's boxes laid out as its canvas scaler does
// (1080 x 1920 canvas units matched half to the width and half to the
// height), the palette's colours, and regions that show a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "WindowRun.h"
#include "app/desktop/Screenshot.h"

namespace windowtest {

using app::desktop::Image;
using testsupport::Region;
using testsupport::Rgb;

struct WindowSize {
    int width, height;
    const char* name;
};
inline void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
inline const WindowSize kPhone{540, 960, "Phone"}, kDesktop{1280, 720, "Desktop"};

struct UiBox {
    glm::vec2 anchor, pivot, size, position;  // canvas units, y up
};
inline Region Place(const UiBox& b, const WindowSize& s, float inset = 0.0f) {
    const float scale = std::sqrt(static_cast<float>(s.width) / 1080.0f * static_cast<float>(s.height) / 1920.0f);
    const glm::vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
    const glm::vec2 anchorPx = b.anchor * screen, size = b.size * scale;
    const glm::vec2 min = anchorPx + b.position * scale - b.pivot * size;  // y up from the bottom
    const glm::vec2 lo = min + size * inset, hi = min + size * (1.0f - inset);
    return {lo.x / screen.x, 1.0f - hi.y / screen.y, hi.x / screen.x, 1.0f - lo.y / screen.y};
}

inline bool White(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }
inline bool Gold(Rgb c) { return c.r > 220 && c.g > 150 && c.g < 230 && c.b < 90; }

// A region that shows a picture: many colours, no single one covering it.
inline void ExpectDrawn(const Image& img, Region r, const std::string& what, size_t colours = 12, double flat = 0.85) {
    auto look = testsupport::Look(img, r);
    EXPECT_GE(look.colours, colours) << what << " " << r << ": too few colours, a flat block or blank";
    EXPECT_LT(look.flat, flat) << what << " " << r << ": one colour covers it";
}

inline void ExpectShare(const Image& img, Region r, bool (*match)(Rgb), double atLeast, const std::string& what) {
    EXPECT_GE(testsupport::Share(img, r, match), atLeast) << what << " in " << r;
}

}  // namespace windowtest
