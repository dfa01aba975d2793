// `saurpark play`: the desktop game in a window.
#include <cstdio>
#include <memory>

#include "app/CommandRegistry.h"
#include "app/NumberOptions.h"
#include "app/desktop/PlayLoop.h"

namespace app::desktop {
namespace {

// What the command line parser writes into. Sizes, seed and seconds go straight into options; the
// other fields wait for RunPlay to convert them.
struct PlayArgs {
    PlayOptions options;
    std::string content, dataDir, screenshot;
    bool noVsync = false, noSound = false;
};

// Completes the options from the parsed fields, then builds and runs the loop. The result is the
// exit code from Run, or 2 without a display; other exceptions pass to the caller.
int RunPlay(PlayArgs& a) {
    a.options.host.contentDir = a.content;
    a.options.host.dataDir = a.dataDir;
    a.options.screenshot = a.screenshot;
    // The flags are negative and start false, so vsync and sound are on unless switched off.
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
        // Differs from the 1 that Run returns when a scene fails, so scripts can tell the two
        // apart.
        return 2;
    }
}

CommandRegistrar reg({"play", "Play the game in a window",
                      [](CLI::App& sub) {
                          // The parser keeps references to these fields and fills them after this
                          // function has returned. Shared ownership, passed on to the returned
                          // callback, keeps them alive until the command runs.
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
                          // Kept in a variable so --screenshot can require it: Run writes the
                          // picture only when the time limit is reached, so without a limit none
                          // would appear.
                          auto* seconds = sub.add_option("--seconds", a->options.seconds,
                                                         "Quit after this many seconds (over 0, at most 1000000)")
                                              ->check(FiniteNumber(0.0, kMaxRunSeconds));
                          sub.add_option("--screenshot", a->screenshot, "Write a PNG of the last frame here (needs --seconds)")
                              ->needs(seconds);
                          return [a] { return RunPlay(*a); };
                      }});

}  // namespace
}  // namespace app::desktop
