/*
 * Keeps one screen state for the whole process, created on first use and shared by all the static
 * accessors.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
    uint64_t version = 1;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
uint64_t Screen::version() { return State().version; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    // Clamping comes before the comparison, so SetSize(0, 0) on a 1 x 1 screen leaves the version
    // alone.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == s.width && height == s.height) return;
    s.width = width;
    s.height = height;
    ++s.version;
}

// Density does not touch the version, unlike size.
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0.0f ? dpi : 160.0f; }

void Screen::Reset() {
    SetSize(1080, 1920);
    SetDpi(160.0f);
}

}  // namespace engine
