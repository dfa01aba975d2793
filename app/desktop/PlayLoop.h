#pragma once
// PlayLoop: the desktop game. Opens the window, installs sound and rumble,
// runs the game host on measured frame times, draws every frame and turns
// window input into game input and application events.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/StickSteering.h"
#include "app/desktop/InputTranslator.h"
#include "app/desktop/SdlWindow.h"
#include "app/sim/SimScript.h"

namespace app {
class ScriptRunner;
}

namespace app::desktop {

class WorldRenderer;
class FontAtlas;
class SdlRumbleHaptics;

struct ScreenshotAt {
    double at = 0.0;  // seconds of play
    std::filesystem::path file;
};

struct PlayOptions {
    WindowOptions window;
    HostOptions host;
    std::filesystem::path screenshot;  // set: written after `seconds`, then the game quits
    double seconds = 0.0;              // > 0: quit after this many seconds of play
    bool sound = true;
    // Scripted play: the sim's script lines, run at their times, and pictures
    // of the frames drawn at given times.
    std::vector<SimCommand> script;
    std::vector<ScreenshotAt> screenshotsAt;
    // Every frame steps the game by the same time, as fast as the window
    // draws, so a scripted run plays the same each time.
    bool fixedStep = false;
    // With fixed steps: frames before this many seconds of play are stepped
    // but not drawn (those a picture is taken of excepted).
    double drawFrom = 0.0;
    // Set: once per second of play, one JSON line of what the frames cost
    // (wall-clock milliseconds stepping and drawing) and what they drew.
    std::filesystem::path stats;
};

class PlayLoop {
public:
    // The sprite the window shows as its icon.
    static constexpr const char* kWindowIconSprite = "icon_1";

    // Throws NoDisplayError when no window can be opened.
    explicit PlayLoop(PlayOptions options);
    ~PlayLoop();
    PlayLoop(const PlayLoop&) = delete;
    PlayLoop& operator=(const PlayLoop&) = delete;

    // Runs until the window closes or the time is up; returns the exit code.
    int Run();

    // Each frame's step when the time is fixed.
    static constexpr float kFixedStep = 1.0f / 60.0f;

    bool paused() const { return paused_; }
    uint64_t frames() const { return frames_; }

private:
    void Handle(const InputAction& action);
    void SetPaused(bool paused);
    // The player's pause or resume (Esc, a script's app event).
    void AskPause(bool paused);
    void DrawFrame();
    void SetWindowIcon();
    void OpenController(int deviceIndex);
    void SteerWithKeys();
    void CloseController(int instanceId);
    void OnScriptAppEvent(const std::string& event);
    // Writes the pictures due by now of the frame just drawn.
    void TakeScreenshotsDue(glm::ivec2 size);

    PlayOptions options_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<WorldRenderer> renderer_;
    std::shared_ptr<SdlRumbleHaptics> rumble_;
    std::unique_ptr<ScriptRunner> script_;
    size_t nextScreenshot_ = 0;  // screenshotsAt is sorted by time
    double played_ = 0.0;        // seconds of play, paused or not: the script's clock
    InputTranslator input_;
    StickSteering stick_;  // steers the on-screen joystick as a finger would
    bool keysSteering_ = false;
    bool noStickLogged_ = false;
    // For --stats: the time spent since the last line, and its frames.
    struct StatsWindow {
        double stepSeconds = 0.0, drawSeconds = 0.0;
        uint64_t frames = 0;
        double nextAt = 1.0;
    } statsWindow_;
    void WriteStats(std::ostream& out);
    bool paused_ = false;           // by the player (Esc, the pause menu)
    bool minimised_ = false;
    bool quit_ = false;
    uint64_t frames_ = 0;
};

}  // namespace app::desktop
