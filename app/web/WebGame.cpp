#include "app/web/WebGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL2/SDL.h>

#include <algorithm>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/WorldRenderer.h"
#include "app/web/WebStorage.h"
#include "app/web/WebVibration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/TimerScheduler.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/SpriteCatalog.h"
#include "game/ui/PauseMenu.h"

namespace app::web {
namespace {

// The canvas's place on the page in CSS pixels; the page's style sheet lays
// it out (a portrait column), the window follows.
glm::ivec2 CanvasCssSize() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return {std::max(1, static_cast<int>(w + 0.5)), std::max(1, static_cast<int>(h + 0.5))};
}

}  // namespace

WebGame::WebGame(WebOptions options) : options_(std::move(options)) {
    desktop::WindowOptions window;
    const glm::ivec2 css = CanvasCssSize();
    window.width = css.x;
    window.height = css.y;
    window_ = std::make_unique<desktop::SdlWindow>(window);
    engine::Log::Info("web: " + window_->glVersion() + " on " + window_->glRenderer());

    bool heard = false;
    try {
        // The browser keeps the sound suspended until the first touch; the page resumes it then.
        engine::AudioSystem::SetBackend(std::make_unique<engine::SdlMixerAudioBackend>());
        heard = true;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("web: no sound: ") + e.what());
    }
    if (!heard) engine::AudioSystem::UseRecordingBackend().SetAudible(false);
    vibration_ = std::make_shared<WebVibration>();
    engine::Haptics::SetBackend(vibration_);

    options_.host.headless = false;
    host_ = std::make_unique<GameHost>(options_.host);
    font_ = std::make_unique<desktop::FontAtlas>(options_.fontFile);
    renderer_ = std::make_unique<desktop::WorldRenderer>(*font_, host_->world().GetSystem<engine::SpriteCatalog>());
}

WebGame::~WebGame() {
    host_.reset();
    if (engine::Haptics::Backend() == vibration_) engine::Haptics::SetBackend(nullptr);
    engine::AudioSystem::Reset();
    renderer_.reset();
}

void WebGame::Handle(const desktop::InputAction& a) {
    using K = desktop::InputAction::Kind;
    auto* events = engine::EventSystem::current();
    switch (a.kind) {
        case K::PointerDown:
            if (events) events->PointerDown(a.pointer, a.position);
            break;
        case K::PointerDrag:
            if (events) events->PointerMove(a.pointer, a.position);
            break;
        case K::PointerUp:
            if (events) events->PointerUp(a.pointer, a.position);
            break;
        case K::TogglePause:
            if (auto* menu = game::PauseMenu::Instance()) {
                if (menu->IsPaused())
                    menu->Resume();
                else
                    menu->Pause();
            }
            break;
        case K::SpaceDown: engine::Keyboard::Press(engine::Key::Space); break;
        case K::FocusLost: host_->FocusLost(); break;
        case K::FocusGained: host_->FocusGained(); break;
        default: break;  // the page's visibility stands for minimising; a page is never closed from inside
    }
}

void WebGame::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (hidden_) return;  // the game already heard of the pause
    if (paused)
        host_->Pause();
    else
        host_->Resume();
}

void WebGame::PageHidden() {
    if (hidden_) return;
    hidden_ = true;
    // The pause saves; the save then goes to the browser's storage at once,
    // as a hidden page may be closed without another word.
    if (!paused_) host_->Pause();
    WebStorage::Sync();
}

void WebGame::PageShown() {
    if (!hidden_) return;
    hidden_ = false;
    lastMs_ = -1.0;  // the time away is not one long step
    if (!paused_) host_->Resume();
}

bool WebGame::Frame(double nowMs) {
    const double begin = emscripten_get_now();
    const glm::ivec2 css = CanvasCssSize();
    if (css != window_->WindowSize()) SDL_SetWindowSize(window_->handle(), css.x, css.y);
    const glm::ivec2 size = window_->DrawableSize();
    input_.SetScreen(window_->WindowSize(), size);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        for (const auto& a : input_.Translate(event)) Handle(a);
    if (auto* menu = game::PauseMenu::Instance()) SetPaused(menu->IsPaused());
    // The interval timers' elapses, which a worker thread delivers on the desktop.
    if (auto scheduler = engine::WallClock::Scheduler(false)) scheduler->PollDue();

    float dt = kFixedStep;
    if (!options_.fixedStep && lastMs_ >= 0.0)
        dt = std::clamp(static_cast<float>((nowMs - lastMs_) / 1000.0), 0.0f, kLongestStep);
    lastMs_ = nowMs;
    engine::Screen::SetSize(size.x, size.y);
    if (!paused_ && !hidden_) {
        host_->Step(dt);
        engine::Keyboard::EndFrame();  // a press is seen in one frame only
        played_ += dt;
        if (!host_->sceneFailure().empty()) return false;
    }
    renderer_->Draw(host_->world(), size);
    window_->Present();
    ++frames_;
    WebStorage::SyncIfChanged();
    lastFrameMs_ = emscripten_get_now() - begin;
    return true;
}

}  // namespace app::web
