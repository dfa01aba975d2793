#pragma once
// Screen: the size of the window (or phone screen) in pixels and its density.
// The desktop sets it from the window; tests and the headless driver set it to
// whatever they model. Screen points have their origin at the bottom left,
// x to the right and y up; input layers that count from the top flip y.
#include <cstdint>

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);  // at least 1 x 1
    static void SetDpi(float dpi);
    // Changes each time the size changes, so canvases know to lay out again.
    static uint64_t version();
    // Back to the portrait phone the game is laid out for (1080 x 1920, 160 dpi).
    static void Reset();
};

}  // namespace engine
