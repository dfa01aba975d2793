// `saurpark autoplay`: the bot that plays like a player, for hours, restarting
// and being killed on the way, and the report of what it met. The same
// command, given --events, is one sitting of that run (the harness starts it).
#include <algorithm>
#include <cstdio>
#include <vector>
#include <stdexcept>

#include "app/CommandRegistry.h"
#include "app/NumberOptions.h"
#include "app/autoplay/AutoplayHarness.h"
#include "app/autoplay/AutoplaySegment.h"
#include "app/sim/ScriptRunner.h"

namespace app {
namespace {

struct AutoplayArgs {
    double hours = 0.5;
    uint64_t seed = 1;
    std::string dataDir, content, report, clock, events;
    int fps = 60;
    double sittingSeconds = 0.0;
    std::vector<double> sitting{120.0, 900.0};
    uint64_t botSeed = 1;
};

int RunSitting(const AutoplayArgs& a) {
    SegmentOptions o;
    o.host.contentDir = a.content;
    o.host.dataDir = a.dataDir;
    o.host.seed = a.seed;
    if (std::string error = ScriptRunner::RepeatableStart(o.host, a.clock); !error.empty()) {
        std::fprintf(stderr, "saurpark autoplay: --clock %s: %s\n", a.clock.c_str(), error.c_str());
        return 2;
    }
    o.seconds = a.sittingSeconds > 0.0 ? a.sittingSeconds : 600.0;
    o.fps = a.fps;
    o.botSeed = a.botSeed;
    o.events = a.events;
    return AutoplaySegment::Run(o);
}

int RunAutoplay(const AutoplayArgs& a) {
    if (!a.events.empty()) return RunSitting(a);
    HarnessOptions o;
    o.hours = a.hours;
    o.seed = a.seed == 0 ? 1 : a.seed;
    o.dataDir = a.dataDir;
    o.report = a.report;
    o.contentDir = a.content;
    o.fps = a.fps;
    o.minSitting = std::min(a.sitting.at(0), a.sitting.at(1));
    o.maxSitting = std::max(a.sitting.at(0), a.sitting.at(1));
    try {
        return AutoplayHarness(o).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saurpark autoplay: %s\n", e.what());
        return 1;
    }
}

CommandRegistrar reg({"autoplay", "Let a bot play the game headless for hours, restarting on the way, and report",
                      [](CLI::App& sub) {
                          auto a = std::make_shared<AutoplayArgs>();
                          sub.add_option("--hours", a->hours, "Game hours to play over all sittings (over 0, at most 1000)")
                              ->check(FiniteNumber(0.0, 1000.0));
                          sub.add_option("--seed", a->seed, "Random seed of the run (0..18446744073709551615; 0 means 1)")
                              ->check(WholeNumber(0, UINT64_MAX));
                          AddDataDirOption(sub, a->dataDir)->check(FolderOrNew());
                          sub.add_option("--report", a->report, "Write the report here as JSON, and its plot beside it as .svg");
                          AddContentOption(sub, a->content)->check(CLI::ExistingDirectory);
                          sub.add_option("--fps", a->fps, "Frames per game second (1..1000)")->check(WholeNumber(1, 1000));
                          sub.add_option("--sitting", a->sitting, "Game seconds one sitting lasts, at least and at most (default 120 900)")
                              ->expected(2)->check(FiniteNumber(1.0, kMaxRunSeconds, true));
                          // One sitting, as the harness starts it.
                          sub.add_option("--events", a->events, "")->group("");
                          sub.add_option("--sitting-seconds", a->sittingSeconds, "")->group("")->check(FiniteNumber(0.0, kMaxRunSeconds));
                          sub.add_option("--clock", a->clock, "")->group("");
                          sub.add_option("--bot-seed", a->botSeed, "")->group("")->check(WholeNumber(0, UINT64_MAX));
                          return [a] { return RunAutoplay(*a); };
                      }});

}  // namespace
}  // namespace app
