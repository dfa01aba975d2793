// `saurpark play`: the desktop game in a window.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/CommandRegistry.h"
#include "app/NumberOptions.h"
#include "app/desktop/PlayLoop.h"
#include "app/sim/ScriptRunner.h"
#include "app/sim/SimScript.h"

namespace app::desktop {
namespace {

struct PlayArgs {
    PlayOptions options;
    std::string content, dataDir, screenshot, script, clock;
    std::vector<std::string> screenshotsAt;
    bool noVsync = false, noSound = false;
};

// "T:FILE": the picture of the frame drawn at T seconds of play.
bool ParseScreenshotAt(const std::string& text, ScreenshotAt& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    const std::string number = text.substr(0, colon);
    char* end = nullptr;
    errno = 0;
    out.at = std::strtod(number.c_str(), &end);
    out.file = text.substr(colon + 1);
    return end && *end == '\0' && errno != ERANGE && std::isfinite(out.at) && out.at >= 0.0 && out.at <= kMaxRunSeconds;
}

CLI::Validator ScreenshotAtText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            ScreenshotAt parsed;
            if (!ParseScreenshotAt(text, parsed))
                return "\"" + text + "\" is not T:FILE with T a number of seconds 0.." + std::to_string(int(kMaxRunSeconds));
            return "";
        },
        "T:FILE");
}

int RunPlay(PlayArgs& a) {
    if (!a.script.empty() || !a.screenshotsAt.empty()) {
        // A scripted run or a run taking pictures at given times repeats: fixed
        // steps, the fixed seed and a wall clock that follows game time.
        a.options.fixedStep = true;
        if (std::string error = ScriptRunner::RepeatableStart(a.options.host, a.clock); !error.empty()) {
            std::fprintf(stderr, "saurpark play: --clock %s: %s\n", a.clock.c_str(), error.c_str());
            return 2;
        }
    } else if (!a.clock.empty() || a.options.drawFrom > 0.0) {
        std::fprintf(stderr, "saurpark play: --clock and --draw-from need --script or --screenshot-at\n");
        return 2;
    }
    for (const auto& text : a.screenshotsAt) {
        ScreenshotAt at;
        ParseScreenshotAt(text, at);  // checked as the option was read
        a.options.screenshotsAt.push_back(at);
    }
    if (!a.script.empty()) {
        try {
            a.options.script = SimScript::Load(a.script);
        } catch (const SimScriptError& e) {
            std::fprintf(stderr, "saurpark play: %s\n", e.what());
            return 2;
        }
    }
    a.options.host.contentDir = a.content;
    a.options.host.dataDir = a.dataDir;
    a.options.screenshot = a.screenshot;
    a.options.window.vsync = !a.noVsync;
    a.options.sound = !a.noSound;
    try {
        PlayLoop loop(a.options);
        return loop.Run();
    } catch (const NoDisplayError& e) {
        std::fprintf(stderr,
                     "saurpark play: %s\n"
                     "saurpark play needs a display. Set DISPLAY (or WAYLAND_DISPLAY) to one, run it under\n"
                     "xvfb-run, or use `saurpark sim` to run the game headless.\n",
                     e.what());
        return 2;
    }
}

CommandRegistrar reg({"play", "Play the game in a window",
                      [](CLI::App& sub) {
                          auto a = std::make_shared<PlayArgs>();
                          auto& w = a->options.window;
                          sub.add_option("--width", w.width, "Window width in pixels")->check(CLI::Range(64, 16384));
                          sub.add_option("--height", w.height, "Window height in pixels")->check(CLI::Range(64, 16384));
                          sub.add_flag("--fullscreen", w.fullscreen, "Fill the screen");
                          sub.add_flag("--no-vsync", a->noVsync, "Do not wait for the display's refresh");
                          sub.add_flag("--no-sound", a->noSound, "Do not open the sound device");
                          AddContentOption(sub, a->content)
                              ->check(CLI::ExistingDirectory);
                          AddDataDirOption(sub, a->dataDir)->check(FolderOrNew());
                          sub.add_option("--seed", a->options.host.seed,
                                         "Random seed (0..18446744073709551615; 0: from the clock)")
                              ->check(WholeNumber(0, UINT64_MAX));
                          auto* seconds = sub.add_option("--seconds", a->options.seconds,
                                                         "Quit after this many seconds (over 0, at most 1000000)")
                                              ->check(FiniteNumber(0.0, kMaxRunSeconds));
                          sub.add_option("--screenshot", a->screenshot, "Write a PNG of the last frame here (needs --seconds)")
                              ->needs(seconds);
                          sub.add_option("--script", a->script,
                                         "Play these script lines (as saurpark sim reads them) on fixed steps")
                              ->check(CLI::ExistingFile);
                          sub.add_option("--screenshot-at", a->screenshotsAt,
                                         "T:FILE: write a PNG of the frame drawn at T seconds (repeatable)")
                              ->check(ScreenshotAtText())
                              ->expected(1)
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
                          sub.add_option("--stats", a->options.stats,
                                         "Each second of play, append what the frames cost and drew as a JSON line to FILE");
                          sub.add_option("--draw-from", a->options.drawFrom,
                                         "With --script or --screenshot-at: step the frames before T seconds without drawing them")
                              ->check(FiniteNumber(0.0, kMaxRunSeconds, true));
                          sub.add_option("--clock", a->clock,
                                         "Wall clock start of a scripted run, ISO 8601 (default 2026-01-01T12:00:00Z)");
                          return [a] { return RunPlay(*a); };
                      }});

}  // namespace
}  // namespace app::desktop
