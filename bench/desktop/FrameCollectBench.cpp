// What one frame of the first park, fully bought, costs the game before the
// GPU sees it: a game step and the window's gathering of what to draw (every
// visible renderer with its model, look and shadow, the particles and the
// interface), from a fresh start played the way a player buys the park
// (tests/game/park/sim/buy_whole_park.jsonl). Reports the microseconds of
// each, and the draw calls, triangles and shadow casters of the frame, the
// figures a phone's GPU must carry. No window is opened.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/GameHost.h"
#include "app/desktop/FrameCollector.h"
#include "app/sim/ScriptRunner.h"
#include "app/sim/SimScript.h"

namespace {

constexpr double BoughtAt = 158.0;    // the script has bought everything by then
constexpr int MeasuredFrames = 600;   // ten seconds at 60 frames a second

void BM_BoughtParkFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("saurpark-frame-bench-" + std::to_string(getpid()));
    for (auto _ : state) {
        fs::remove_all(data);
        app::HostOptions o;
        o.contentDir = SAURPARK_SOURCE_DIR "/content";
        o.dataDir = data.string();
        app::ScriptRunner::RepeatableStart(o, "");
        auto host = std::make_unique<app::GameHost>(o);
        std::stringstream text;
        text << std::ifstream(SAURPARK_SOURCE_DIR "/tests/game/park/sim/buy_whole_park.jsonl").rdbuf();
        auto runner = std::make_unique<app::ScriptRunner>(*host, app::SimScript::Parse(text.str(), "buy_whole_park.jsonl"),
                                                          [&] { return host->world().time().time; });
        while (host->world().time().time < BoughtAt) {
            runner->RunDue();
            runner->StepWalk();
            host->Step(1.0f / 60.0f);
        }
        using Clock = std::chrono::steady_clock;
        double step = 0.0, collect = 0.0;
        size_t meshes = 0, triangles = 0, casters = 0;
        for (int frame = 0; frame < MeasuredFrames; ++frame) {
            const auto t0 = Clock::now();
            host->Step(1.0f / 60.0f);
            const auto t1 = Clock::now();
            const auto description = app::desktop::FrameCollector::Collect(host->world());
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(description.meshes.data());
            step += std::chrono::duration<double>(t1 - t0).count();
            collect += std::chrono::duration<double>(t2 - t1).count();
            meshes = description.meshes.size();
            triangles = casters = 0;
            for (const auto& d : description.meshes) {
                triangles += d.mesh->triangles.size() / 3;
                casters += d.castShadow;
            }
        }
        state.SetIterationTime((step + collect) / MeasuredFrames);
        state.counters["step_us"] = 1e6 * step / MeasuredFrames;
        state.counters["collect_us"] = 1e6 * collect / MeasuredFrames;
        state.counters["draw_calls"] = static_cast<double>(meshes);
        state.counters["triangles"] = static_cast<double>(triangles);
        state.counters["shadow_casters"] = static_cast<double>(casters);
        runner.reset();
        host.reset();
    }
    fs::remove_all(data);
}
BENCHMARK(BM_BoughtParkFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
