// The longest frames of the first park played from a fresh start: every
// frame of FullPark.jsonl's walk (the purchases, the pens, the feeder house,
// the park opened up) is timed in the main thread's CPU time, and then the park is
// started again from its save, the way a player comes back to it. Reports the
// first frame, the longest frame after it, how many frames took over 8 ms and
// the game time of the longest, for the fresh start and for the return.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <ctime>
#include <unistd.h>

#include "app/sim/ScriptRunner.h"
#include "app/sim/SimDriver.h"
#include "app/sim/SimScript.h"

namespace {

constexpr double FrameBudgetMs = 8.0;

// The main thread's CPU time: the machine the figures come from is shared, and
// a frame that waited for a core would otherwise count as a long one.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Hitches {
    double firstMs = 0.0;
    double worstMs = 0.0;  // after the first frame
    double worstAt = 0.0;  // game time of the worst frame
    long over = 0;         // frames after the first over the budget
};

Hitches Play(const char* label, const std::filesystem::path& data, double seconds, std::vector<app::SimCommand> script) {
    app::SimOptions o;
    o.host.contentDir = SAURPARK_SOURCE_DIR "/content";
    o.host.dataDir = data.string();
    o.host.seed = 1;
    app::ScriptRunner::RepeatableStart(o.host, "");
    o.seconds = seconds;
    Hitches h;
    bool first = true;
    double last = ThreadMs(), lastWall = WallSeconds();
    o.onFrame = [&](double time, int) {
        const double now = ThreadMs(), wall = WallSeconds();
        const double ms = now - last;
        if (first) {
            h.firstMs = ms;
            first = false;
        } else {
            if (ms > h.worstMs) {
                h.worstMs = ms;
                h.worstAt = time;
            }
            if (ms > FrameBudgetMs) {
                ++h.over;
                // With the monotonic clock's span, a profile of the run can be cut to the frame.
                std::fprintf(stderr, "%s frame at %.3f s: %.1f ms (monotonic %.6f to %.6f)\n", label, time, ms, lastWall,
                             wall);
            }
        }
        last = ThreadMs();
        lastWall = WallSeconds();
    };
    app::SimDriver driver(o, std::move(script));
    last = ThreadMs();  // the host's construction is start-up, not a frame
    lastWall = WallSeconds();
    driver.Run();
    return h;
}

void Report(benchmark::State& state, const std::string& prefix, const Hitches& h) {
    state.counters[prefix + "first_ms"] = h.firstMs;
    state.counters[prefix + "worst_ms"] = h.worstMs;
    state.counters[prefix + "worst_at_s"] = h.worstAt;
    state.counters[prefix + "frames_over_8ms"] = static_cast<double>(h.over);
}

void BM_FullParkHitches(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("saurpark-hitches-" + std::to_string(getpid()));
    for (auto _ : state) {
        fs::remove_all(data);
        const Hitches fresh = Play("fresh", data, 250.0, app::SimScript::Load(SAURPARK_SOURCE_DIR "/bench/sim/FullPark.jsonl"));
        // Back to the bought park: the level loads from the save.
        const Hitches again = Play("return", data, 10.0, {});
        state.SetIterationTime(std::max(fresh.worstMs, again.worstMs) / 1000.0);
        Report(state, "fresh_", fresh);
        Report(state, "return_", again);
    }
    fs::remove_all(data);
}
BENCHMARK(BM_FullParkHitches)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
