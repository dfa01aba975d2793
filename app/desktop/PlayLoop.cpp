#include "app/desktop/PlayLoop.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include <SDL2/SDL.h>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SdlRumbleHaptics.h"
#include "app/desktop/WorldRenderer.h"
#include "app/sim/ScriptRunner.h"
#include "app/sim/SimDriver.h"
#include "app/sprites/SvgRasterizer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/SpriteCatalog.h"
#include "game/ui/PauseMenu.h"

namespace app::desktop {
namespace {

// Without vsync the loop would spin; it waits out the rest of a 60 Hz frame.
constexpr double kFrameFloorSeconds = 1.0 / 60.0;

}  // namespace

PlayLoop::PlayLoop(PlayOptions options) : options_(std::move(options)) {
    window_ = std::make_unique<SdlWindow>(options_.window);
    engine::Log::Info("play: " + window_->glVersion() + " on " + window_->glRenderer());

    bool heard = false;
    if (options_.sound) {
        try {
            engine::AudioSystem::SetBackend(std::make_unique<engine::SdlMixerAudioBackend>());
            heard = true;
        } catch (const std::exception& e) {
            // A machine without a sound device still plays, silently.
            engine::Log::Warning(std::string("play: no sound: ") + e.what());
        }
    }
    // Without a device the sounds are only recorded, and the sound setting shows it.
    if (!heard) engine::AudioSystem::UseRecordingBackend().SetAudible(false);
    rumble_ = std::make_shared<SdlRumbleHaptics>();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) engine::Haptics::SetBackend(rumble_);

    options_.host.headless = false;
    host_ = std::make_unique<GameHost>(options_.host);

    font_ = std::make_unique<FontAtlas>(FontAtlas::kDefaultFont);
    renderer_ = std::make_unique<WorldRenderer>(*font_, host_->world().GetSystem<engine::SpriteCatalog>());
    SetWindowIcon();

    std::stable_sort(options_.screenshotsAt.begin(), options_.screenshotsAt.end(),
                     [](const ScreenshotAt& a, const ScreenshotAt& b) { return a.at < b.at; });
    if (!options_.script.empty()) {
        script_ = std::make_unique<ScriptRunner>(*host_, std::move(options_.script), [this] { return played_; });
        script_->SetAppEvents([this](const std::string& event) { OnScriptAppEvent(event); });
        // The window plays through the sound device: a dump has no record of sounds or pulses.
        script_->SetState([this] { return SimDriver::StateOf(*host_); });
    }
}

PlayLoop::~PlayLoop() {
    script_.reset();
    // The host first: quitting may still play sounds or pulse the pad.
    host_.reset();
    if (engine::Haptics::Backend() == rumble_) engine::Haptics::SetBackend(nullptr);
    engine::AudioSystem::Reset();
    renderer_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The icon is optional: a missing sprite or a failed rendering is logged and the game goes on.
void PlayLoop::SetWindowIcon() {
    // The game's own picture, the one a phone shows for the app and its notifications.
    const auto* icon = host_->world().GetSystem<engine::SpriteCatalog>().Find(kWindowIconSprite);
    if (!icon) {
        engine::Log::Warning(std::string("play: no window icon: no sprite \"") + kWindowIconSprite + "\"");
        return;
    }
    try {
        // Rasterised sprites have premultiplied colours, while a window icon takes straight alpha.
        window_->SetIcon(sprites::SvgRasterizer::Unpremultiplied(sprites::SvgRasterizer::Render(icon->file, 64, 64)));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("play: no window icon: ") + e.what());
    }
}

// Takes a device index, as SDL's added event gives. Joysticks without a gamepad mapping are
// ignored, and the axis events of a gamepad arrive only once it is open.
void PlayLoop::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        rumble_->AddController(c);
        engine::Log::Info(std::string("play: gamepad ") + SDL_GameControllerName(c));
    }
}

// Takes an instance id, not an index, since that is what SDL's removed event carries. A device
// that was never opened gives null and is skipped.
void PlayLoop::CloseController(int instanceId) {
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(instanceId)) {
        // Rumble must forget the controller before closing it makes the pointer invalid.
        rumble_->RemoveController(c);
        SDL_GameControllerClose(c);
    }
}

// The host is paused while either paused_ or minimised_ holds, and hears only the first pause and
// the last resume. Esc, minimise, restore, Esc gives it one Pause at the start and one Resume at
// the end.
void PlayLoop::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (minimised_) return;  // the game already heard of the pause
    if (paused)
        host_->Pause();
    else
        host_->Resume();
}

// The player pauses through the game's pause menu when it has one (its
// screen shows), else the window shades the screen itself; either way no game
// time passes until the game is resumed.
void PlayLoop::AskPause(bool paused) {
    if (auto* menu = game::PauseMenu::Instance()) {
        if (paused)
            menu->Pause();
        else
            menu->Resume();
        return;
    }
    SetPaused(paused);
}

// On the desktop the game is paused the way the player pauses it.
void PlayLoop::OnScriptAppEvent(const std::string& event) {
    if (event == "pause") AskPause(true);
    else if (event == "resume") AskPause(false);
    else if (event == "focus-lost") host_->FocusLost();
    else if (event == "focus-gained") host_->FocusGained();
    else if (event == "quit") quit_ = true;
}

void PlayLoop::TakeScreenshotsDue(glm::ivec2 size) {
    while (nextScreenshot_ < options_.screenshotsAt.size() &&
           options_.screenshotsAt[nextScreenshot_].at <= played_ + 1e-9) {
        const auto& file = options_.screenshotsAt[nextScreenshot_++].file;
        Screenshot::WritePng(Screenshot::Capture(size.x, size.y), file);
        engine::Log::Info("play: wrote " + file.string());
    }
}

void PlayLoop::Handle(const InputAction& a) {
    using K = InputAction::Kind;
    switch (a.kind) {
        case K::Quit: quit_ = true; break;
        case K::TogglePause: AskPause(!paused_); break;
        case K::SpaceDown: engine::Keyboard::Press(engine::Key::Space); break;
        case K::Minimised:
            if (!minimised_ && !paused_) host_->Pause();
            minimised_ = true;
            break;
        case K::Restored:
            if (minimised_ && !paused_) host_->Resume();
            minimised_ = false;
            break;
        case K::FocusLost: host_->FocusLost(); break;
        case K::FocusGained: host_->FocusGained(); break;
        case K::ControllerAdded: OpenController(a.device); break;
        case K::ControllerRemoved: CloseController(a.device); break;
        case K::PointerDown:
        case K::PointerDrag:
        case K::PointerUp:
            if (auto* events = engine::EventSystem::current()) {
                if (a.kind == K::PointerDown)
                    events->PointerDown(a.pointer, a.position);
                else if (a.kind == K::PointerDrag)
                    events->PointerMove(a.pointer, a.position);
                else
                    events->PointerUp(a.pointer, a.position);
            }
            break;
        case K::Resized:
            break;
    }
}

// Moves the on-screen joystick with the direction from keys and gamepad. keysSteering_ remembers
// that they have hold of it.
void PlayLoop::SteerWithKeys() {
    glm::vec2 v = input_.Stick();
    bool active = v != glm::vec2(0.0f);
    // After the keys are let go, one more call passes with a zero direction, so the joystick is
    // brought back to rest before this goes idle.
    if (!active && !keysSteering_) return;
    auto* stick = host_->world().FindObjectOfType<engine::FloatingJoystick>();
    if (!stick) {
        keysSteering_ = false;
        if (active && !noStickLogged_) engine::Log::Info("play: no joystick on screen to steer with the keys");
        // Latches after the first message, so holding a key does not log on each frame.
        noStickLogged_ = noStickLogged_ || active;
        return;
    }
    if (active && !keysSteering_ && stick->IsHeld()) return;  // a finger or the mouse has it
    try {
        stick_.Steer(host_->world(), v.x, v.y);
    } catch (const SteeringError& e) {
        if (!noStickLogged_) engine::Log::Warning(std::string("play: ") + e.what());
        noStickLogged_ = true;
    }
    keysSteering_ = active;
}

void PlayLoop::DrawFrame() {
    glm::ivec2 size = window_->DrawableSize();
    std::vector<UiDraw> onTop;
    const auto* menu = game::PauseMenu::Instance();
    if (paused_ && !(menu && menu->IsPaused())) {
        const glm::vec2 screen(size);
        UiDraw shade;
        shade.min = {0, 0};
        shade.max = screen;
        shade.color = {0, 0, 0, 0.45f};
        onTop.push_back(shade);
        UiDraw text;
        text.kind = UiDraw::Kind::Text;
        text.min = {0, 0};
        text.max = screen;
        text.text = "Paused\nEsc to play";
        text.pixelSize = std::max(24.0f, screen.y / 20.0f);
        onTop.push_back(text);
    }
    renderer_->Draw(host_->world(), size, onTop);
}

void PlayLoop::WriteStats(std::ostream& out) {
    const FrameStats& f = renderer_->lastStats();
    const double n = static_cast<double>(std::max<uint64_t>(statsWindow_.frames, 1));
    nlohmann::json line = {{"played", played_},
                           {"frames", statsWindow_.frames},
                           {"stepMs", statsWindow_.stepSeconds * 1000.0 / n},
                           {"drawMs", statsWindow_.drawSeconds * 1000.0 / n},
                           {"meshes", f.meshes},
                           {"triangles", f.triangles},
                           {"shadowCasters", f.shadowCasters},
                           {"particles", f.particles},
                           {"uiItems", f.uiItems},
                           {"offscreenViews", f.offscreenViews},
                           {"components", host_->world().LiveComponentCount()},
                           {"routines", host_->world().RoutineCount()}};
    out << line.dump() << "\n" << std::flush;
    statsWindow_ = StatsWindow{0.0, 0.0, 0, statsWindow_.nextAt + 1.0};
}

int PlayLoop::Run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    std::ofstream stats;
    if (!options_.stats.empty()) {
        stats.open(options_.stats, std::ios::trunc);
        if (!stats) {
            std::fprintf(stderr, "saurpark play: --stats: cannot write %s\n", options_.stats.c_str());
            return 1;
        }
    }
    float dt = options_.fixedStep ? kFixedStep : 0.0f;
    while (!quit_) {
        input_.SetScreen(window_->WindowSize(), window_->DrawableSize());
        SDL_Event event;
        // A minimised window sleeps until something happens.
        if (minimised_ && SDL_WaitEventTimeout(&event, 100)) {
            for (const auto& a : input_.Translate(event)) Handle(a);
        }
        while (SDL_PollEvent(&event))
            for (const auto& a : input_.Translate(event)) Handle(a);
        if (script_) {
            try {
                script_->RunDue();
            } catch (const SimFailure& e) {
                std::fprintf(stderr, "saurpark play: %s\n", e.what());
                host_->Quit();
                return 1;
            }
        }
        if (quit_) break;
        // A tap on the pause menu's buttons pauses or resumes the game.
        if (auto* menu = game::PauseMenu::Instance()) SetPaused(menu->IsPaused());

        glm::ivec2 size = window_->DrawableSize();
        engine::Screen::SetSize(size.x, size.y);
        if (!paused_ && !minimised_) {
            if (script_) script_->StepWalk();
            SteerWithKeys();
            const Uint64 stepStart = SDL_GetPerformanceCounter();
            host_->Step(dt);
            statsWindow_.stepSeconds += static_cast<double>(SDL_GetPerformanceCounter() - stepStart) / frequency;
            engine::Keyboard::EndFrame();  // a press is seen in one frame only
            if (!host_->sceneFailure().empty()) {
                std::fprintf(stderr, "saurpark play: %s\n", host_->sceneFailure().c_str());
                return 1;
            }
        }
        if (host_->quitting()) break;

        // Frames before --draw-from are stepped without being drawn, unless a
        // picture is due at them: a scripted run reaches a late state quickly.
        const double frameEnd = played_ + dt;
        const bool pictureDue = (nextScreenshot_ < options_.screenshotsAt.size() &&
                                 options_.screenshotsAt[nextScreenshot_].at <= frameEnd + 1e-9) ||
                                (options_.seconds > 0.0 && frameEnd >= options_.seconds - 1e-9);
        const bool draw = !options_.fixedStep || frameEnd >= options_.drawFrom - 1e-9 || pictureDue;
        if (draw) {
            const Uint64 drawStart = SDL_GetPerformanceCounter();
            DrawFrame();
            statsWindow_.drawSeconds += static_cast<double>(SDL_GetPerformanceCounter() - drawStart) / frequency;
            ++statsWindow_.frames;
            ++frames_;
        }

        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / frequency;
        if (!options_.fixedStep && !window_->vsync() && elapsed < kFrameFloorSeconds) {
            SDL_Delay(static_cast<Uint32>((kFrameFloorSeconds - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - last) / frequency;
        }
        last = now;
        if (!options_.fixedStep) dt = static_cast<float>(elapsed);
        played_ += dt;
        TakeScreenshotsDue(size);
        if (stats.is_open() && played_ >= statsWindow_.nextAt - 1e-9) WriteStats(stats);

        if (options_.seconds > 0.0 && played_ >= options_.seconds - 1e-9) {
            if (!options_.screenshot.empty()) {
                Screenshot::WritePng(Screenshot::Capture(size.x, size.y), options_.screenshot);
                engine::Log::Info("play: wrote " + options_.screenshot.string());
            }
            window_->Present();
            break;
        }
        if (draw) window_->Present();
    }
    if (played_ > 0.0)
        engine::Log::Info("play: " + std::to_string(frames_) + " frames in " + std::to_string(played_) + " s");
    // Closing the window quits the game, so it saves.
    host_->Quit();
    return 0;
}

}  // namespace app::desktop
