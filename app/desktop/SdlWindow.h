#pragma once
// SdlWindow: SDL's video, the game window and its OpenGL ES 3.0 context.
// Construction throws NoDisplayError when there is no display to open a
// window on, and std::runtime_error for anything else that fails.
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "app/sprites/SvgRasterizer.h"

struct SDL_Window;

namespace app::desktop {

struct NoDisplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow {
public:
    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // True when an X11 or Wayland display is named in the environment.
    static bool DisplayNamed();

    // The size of the drawing surface in pixels (may exceed the window size
    // on high-density screens); pointer positions are scaled to it.
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    void Present();
    // The picture the window manager shows for the window (straight alpha).
    void SetIcon(const sprites::Raster& icon);
    SDL_Window* handle() const { return window_; }
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }
    bool vsync() const { return vsync_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string glVersion_, glRenderer_;
    bool vsync_ = false;
};

}  // namespace app::desktop
