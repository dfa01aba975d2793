// Steps a scene of 10,000 objects with one updating component each and
// reports the cost per frame and per object, and the allocations a steady
// frame makes (counted by replacing the global allocator).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/World.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    void Update() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform().SetLocalPosition({angle * 0.001f, 0.0f, 0.0f});
    }
};

void BM_SteadyFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < count; ++i) engine::GameObject::Create("Obj")->AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);  // starts done, lists settled

    benchsupport::AllocationTally tally;
    for (auto _ : state) tally.Call([&] { world.Step(1.0f / 60.0f); });
    const long frames = tally.Calls();
    state.counters["allocs_per_frame"] = tally.PerCall();  // first: adding a counter allocates
    state.counters["objects"] = count;
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SteadyFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
