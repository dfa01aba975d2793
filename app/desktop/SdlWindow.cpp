#include "app/desktop/SdlWindow.h"

#include <cstdlib>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

namespace app::desktop {
namespace {

std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

}  // namespace

bool SdlWindow::DisplayNamed() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

// A constructor that throws gets no destructor call, so each failure branch undoes the steps
// already taken. The error text is copied first because the clean-up calls may replace it.
SdlWindow::SdlWindow(const WindowOptions& options) {
    if (!DisplayNamed()) throw NoDisplayError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Touches arrive as touches and the mouse as the mouse; neither imitates the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw NoDisplayError(std::string("cannot open the display: ") + SDL_GetError());

    // SDL reads these when it creates the window and context, so they come first; the shadow pass
    // needs the stencil bits.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Saurpark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               flags);
    if (!window_) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create the window: " + error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create an OpenGL ES 3.0 context: " + error);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync first, then plain vsync; without either the loop still
    // runs on measured frame times.
    vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Turned off outright, since a new context may start with vsync on.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    glVersion_ = GlString(GL_VERSION);
    glRenderer_ = GlString(GL_RENDERER);
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, where WindowSize is in screen units: on a display scaled by 2, an 800 x 600 window
// may have 1600 x 1200 pixels. At least 1 each way, so a ratio of the sides never divides by zero.
glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void SdlWindow::Present() { SDL_GL_SwapWindow(window_); }

// RGBA32 means bytes in the order R, G, B, A on any processor. An empty icon, or a surface that
// cannot be made, leaves the window's icon as it was.
void SdlWindow::SetIcon(const sprites::Raster& icon) {
    if (icon.width <= 0 || icon.height <= 0) return;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace app::desktop
