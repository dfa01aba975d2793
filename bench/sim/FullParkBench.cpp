// The first park from the real content, played the way `saurpark sim` plays
// it: FullPark.jsonl walks it from a fresh start to both Stegosauruses and
// both Triceratops in their pens, the feeder house with two workers, the
// visitors coming and the wild herds on their loops. Then the keeper keeps
// walking (the joystick held) while a game minute of steady frames is timed.
// Reports the game logic's cost and allocations per steady frame and how
// many times real time the whole run played (start-up included).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/sim/ScriptRunner.h"
#include "app/sim/SimDriver.h"
#include "app/sim/SimScript.h"
#include "bench/support/AllocationCounter.h"

namespace {

constexpr double SetUpSeconds = 270.0;  // the script's last step is done by then
constexpr double MeasuredSeconds = 60.0;

void BM_FullParkFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("saurpark-full-park-" + std::to_string(getpid()));
    for (auto _ : state) {
        fs::remove_all(data);
        app::SimOptions o;
        o.host.contentDir = SAURPARK_SOURCE_DIR "/content";
        o.host.dataDir = data.string();
        o.host.seed = 1;
        app::ScriptRunner::RepeatableStart(o.host, "");
        o.seconds = SetUpSeconds + MeasuredSeconds;
        auto script = app::SimScript::Load(SAURPARK_SOURCE_DIR "/bench/sim/FullPark.jsonl");
        // The keeper walks to and fro along the park's walk while the frames are timed.
        for (int i = 0; i < static_cast<int>(MeasuredSeconds / 4.0); ++i) {
            const std::string line = "{\"at\":" + std::to_string(SetUpSeconds + 4.0 * i) + ",\"do\":\"joystick\",\"x\":" +
                                     (i % 2 == 0 ? "0.8" : "-0.8") + ",\"z\":0}";
            auto more = app::SimScript::Parse(line, "bench");
            script.insert(script.end(), more.begin(), more.end());
        }

        using Clock = std::chrono::steady_clock;
        Clock::time_point last;
        long lastAllocs = 0, frames = 0, allocs = 0, framesThatAllocated = 0;
        double measured = 0.0;
        o.onFrame = [&](double time, int) {
            const Clock::time_point now = Clock::now();
            const long a = benchsupport::Allocations();
            if (time > SetUpSeconds + 1.0) {  // a second for the walk to start
                measured += std::chrono::duration<double>(now - last).count();
                allocs += a - lastAllocs;
                framesThatAllocated += a != lastAllocs ? 1 : 0;
                ++frames;
            }
            last = Clock::now();
            lastAllocs = benchsupport::Allocations();
        };
        const Clock::time_point start = Clock::now();
        app::SimDriver driver(o, script);
        driver.Run();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(measured / static_cast<double>(frames));
        state.counters["allocs_per_frame"] = benchsupport::PerCall(allocs, frames);
        state.counters["frames_with_allocs_pct"] = 100.0 * benchsupport::PerCall(framesThatAllocated, frames);
        state.counters["us_per_frame"] = 1e6 * measured / static_cast<double>(frames);
        state.counters["run_x_real_time"] = o.seconds / wall;
    }
    fs::remove_all(data);
}
BENCHMARK(BM_FullParkFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
