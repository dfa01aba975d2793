// What the sprites cost: reading the catalog (every start, both front ends),
// drawing the whole demo set with librsvg at one size, and the desktop's
// first frames filling the atlas with it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "app/desktop/SpriteAtlas.h"
#include "app/sprites/SvgRasterizer.h"
#include "engine/ui/SpriteCatalog.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SAURPARK_SOURCE_DIR) / "content";

void BM_LoadCatalog(benchmark::State& state) {
    for (auto _ : state) {
        engine::SpriteCatalog catalog;
        benchmark::DoNotOptimize(catalog.Load(kContent));
    }
}
BENCHMARK(BM_LoadCatalog)->Unit(benchmark::kMillisecond);

// Every sprite drawn with its longer side at range(0) pixels.
void BM_RasterizeSet(benchmark::State& state) {
    engine::SpriteCatalog catalog;
    catalog.Load(kContent);
    const float side = static_cast<float>(state.range(0));
    for (auto _ : state)
        for (const auto& [name, info] : catalog.all()) {
            float scale = side / std::max(info.size.x, info.size.y);
            auto r = app::sprites::SvgRasterizer::Render(info.file, std::max(1, int(info.size.x * scale)),
                                                         std::max(1, int(info.size.y * scale)));
            benchmark::DoNotOptimize(r.rgba.data());
        }
    state.counters["sprites"] = static_cast<double>(catalog.all().size());
}
BENCHMARK(BM_RasterizeSet)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

// A fresh atlas asked for the whole set at 128 px: the pages it fills and their bytes.
void BM_AtlasWarmUp(benchmark::State& state) {
    engine::SpriteCatalog catalog;
    catalog.Load(kContent);
    size_t pages = 0;
    for (auto _ : state) {
        app::desktop::SpriteAtlas atlas(catalog);
        for (const auto& [name, info] : catalog.all()) benchmark::DoNotOptimize(atlas.Get(name, 128.0f));
        pages = atlas.pages().size();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["page_MiB"] = static_cast<double>(pages) * 2048.0 * 2048.0 * 4.0 / (1024.0 * 1024.0);
}
BENCHMARK(BM_AtlasWarmUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
