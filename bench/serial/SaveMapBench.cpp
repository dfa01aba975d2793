// Writing and reading a save map of 1,000 entities with 3 records each, the
// same map tests/interop/SaveInterop.cs times with the reference runtime
// (`mono Saurpark.exe bench FILE N`). Pass --save-file=PATH to keep our bytes.
// With --game-save=PATH it also reads a save the game wrote and writes what
// it holds again, as every later save does (`mono Saurpark.exe benchfile PATH N`
// times the reference runtime on the same file); --rewritten=PATH keeps the
// bytes of that write.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>
#include <fstream>
#include <string>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/RecordCodec.h"
#include "engine/serial/StringMap.h"
#include "tests/engine/serial/TestRecords.h"

using namespace engine::nrbf;

namespace {

// The save shapes the serial tests use, so the bench writes the same records.
using testrec::ChestSave;
using testrec::EnclosureSave;
using testrec::TileSave;

constexpr int kEntities = 1000;
// Each entity holds three records, and the items-per-second figure counts records, not entities.
constexpr int kRecords = 3 * kEntities;

// Every value depends only on the entity's index, so each call builds the same content and the
// benchmarks can be compared with one another.
StringMap BuildMap() {
    StringMap root;
    char id[16];
    for (int e = 0; e < kEntities; ++e) {
        StringMap entity;
        entity.Set("TilePurchase", ToRecord(TileSave{e % 3 == 0, e * 10}));
        entity.Set("Enclosure", ToRecord(EnclosureSave{e, e % 7, e % 5}));
        entity.Set("RewardChest", ToRecord(ChestSave{e % 2 == 0, "0", true, false, false}));
        // Padding to four digits gives all keys the same length: "entity-0999" takes 11 characters
        // and a terminator, within the 16 of the buffer.
        std::snprintf(id, sizeof id, "entity-%04d", e);
        root.Set(id, entity.ToValue());
    }
    return root;
}

// Takes the size of one encoded map and multiplies it by the iterations, so call it after the loop
// has finished.
void Report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// Builds the map inside the timed loop; the difference from BM_Write is the cost of building it.
void BM_BuildAndWrite(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = NrbfWriter::Write(BuildMap().ToValue());
        // The size is copied out because the buffer ends with each pass, before Report needs it.
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, bytes);
}

void BM_Write(benchmark::State& state) {
    Value map = BuildMap().ToValue();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = NrbfWriter::Write(map);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, bytes);
}

// Decodes to the generic value tree only, with no conversion to records.
void BM_Read(benchmark::State& state) {
    auto bytes = NrbfWriter::Write(BuildMap().ToValue());
    for (auto _ : state) {
        Value v = NrbfReader::Read(bytes);
        benchmark::DoNotOptimize(&v);
    }
    Report(state, bytes.size());
}

// Adds to BM_Read the conversion of every entity to a map and of its three parts to typed records.
void BM_ReadTyped(benchmark::State& state) {
    auto bytes = NrbfWriter::Write(BuildMap().ToValue());
    for (auto _ : state) {
        StringMap root = StringMap::FromValue(NrbfReader::Read(bytes));
        int64_t sum = 0;
        // Inside this loop the name state means an entity's value and hides the benchmark state.
        for (const auto& [id, state] : root.Entries()) {
            StringMap entity = StringMap::FromValue(state);
            // One field of each record goes into the sum, which keeps the conversions from being
            // optimised away.
            sum += FromRecord<TileSave>(entity.At("TilePurchase")).currentCost;
            sum += FromRecord<EnclosureSave>(entity.At("Enclosure")).level;
            sum += FromRecord<ChestSave>(entity.At("RewardChest")).isRewarded;
        }
        benchmark::DoNotOptimize(sum);
    }
    Report(state, bytes.size());
}

std::vector<uint8_t> gameSave;

void BM_ReadGameSave(benchmark::State& state) {
    for (auto _ : state) {
        Value v = NrbfReader::Read(gameSave);
        benchmark::DoNotOptimize(&v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gameSave.size()));
    state.counters["file_bytes"] = static_cast<double>(gameSave.size());
}

void BM_WriteGameSave(benchmark::State& state) {
    const Value map = StringMap::FromValue(NrbfReader::Read(gameSave)).ToValue();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = NrbfWriter::Write(map);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTyped)->Unit(benchmark::kMillisecond);

}  // namespace

void WriteBytes(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int main(int argc, char** argv) {
    const char* rewritten = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--save-file=", 12) == 0) WriteBytes(argv[i] + 12, NrbfWriter::Write(BuildMap().ToValue()));
        if (std::strncmp(argv[i], "--rewritten=", 12) == 0) rewritten = argv[i] + 12;
        if (std::strncmp(argv[i], "--game-save=", 12) == 0) {
            std::ifstream in(argv[i] + 12, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", argv[i] + 12);
                return 2;
            }
            gameSave.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    if (!gameSave.empty()) {
        benchmark::RegisterBenchmark("BM_ReadGameSave", BM_ReadGameSave)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_WriteGameSave", BM_WriteGameSave)->Unit(benchmark::kMillisecond);
        if (rewritten) WriteBytes(rewritten, NrbfWriter::Write(StringMap::FromValue(NrbfReader::Read(gameSave)).ToValue()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
