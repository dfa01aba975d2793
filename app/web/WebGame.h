#pragma once
// WebGame: the game in a browser page. The canvas is an SDL window with a
// WebGL 2 (OpenGL ES 3.0) context, drawn by the desktop's renderer; the
// browser calls Frame once per animation frame. Touches and the mouse reach
// the game as on the desktop (the floating joystick under the finger, taps
// on buttons). A hidden page pauses the game, which saves, and the data
// folder is written to the browser's storage; a shown page plays on. The
// interval timers are polled each frame, as the page has one thread.
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "app/desktop/InputTranslator.h"
#include "app/desktop/SdlWindow.h"

namespace app::desktop {
class FontAtlas;
class WorldRenderer;
}  // namespace app::desktop

namespace app::web {

class WebVibration;

struct WebOptions {
    HostOptions host;
    // Every frame steps the game by 1/60 s however long it took, with seed 1:
    // a test's run repeats, and slow software drawing does not make big steps.
    bool fixedStep = false;
    std::string fontFile = "/fonts/DejaVuSans.ttf";
};

class WebGame {
public:
    explicit WebGame(WebOptions options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // One animation frame: input, timers, a game step, drawing, storage.
    // False once a scene failed to load (host().sceneFailure() says why).
    bool Frame(double nowMs);
    void PageHidden();
    void PageShown();

    GameHost& host() { return *host_; }
    uint64_t frames() const { return frames_; }
    double played() const { return played_; }
    bool hidden() const { return hidden_; }
    // Milliseconds the last frame's step and drawing took.
    double lastFrameMs() const { return lastFrameMs_; }

    static constexpr float kFixedStep = 1.0f / 60.0f;
    // A frame after a long stall (a background tab) steps at most this much.
    static constexpr float kLongestStep = 0.1f;

private:
    void Handle(const desktop::InputAction& action);
    // The pause menu's pause: no game time passes.
    void SetPaused(bool paused);

    WebOptions options_;
    std::unique_ptr<desktop::SdlWindow> window_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<desktop::FontAtlas> font_;
    std::unique_ptr<desktop::WorldRenderer> renderer_;
    std::shared_ptr<WebVibration> vibration_;
    desktop::InputTranslator input_;
    double lastMs_ = -1.0;
    double played_ = 0.0;
    double lastFrameMs_ = 0.0;
    uint64_t frames_ = 0;
    bool hidden_ = false;
    bool paused_ = false;  // by the pause menu
};

}  // namespace app::web
