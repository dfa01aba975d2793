// Steps a scene of 10,000 objects with one updating component each and
// reports the cost per frame and per object, and the allocations a steady
// frame makes (counted by replacing the global allocator).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/scene/World.h"

namespace {
std::atomic<long> allocations{0};
}

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    long allocs = allocations.load() - before;
    state.counters["objects"] = count;
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SteadyFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
