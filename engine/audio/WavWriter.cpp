/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and writes it
 * in one go. The layout is checked before the file is opened, so a rejected layout leaves an
 * existing file untouched. The helpers append little-endian fields, which makes the order of the
 * calls the file layout.
 */
#include "engine/audio/WavWriter.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

void PutU32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void WavWriter::Write(const std::filesystem::path& path, std::span<const int16_t> samples, int sampleRate,
                      int channels) {
    // The channel test must come first, as it keeps the modulo from dividing by zero.
    if (channels <= 0 || sampleRate <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument(fmt::format("{}: bad WAV layout ({} samples, {} channels, {} Hz)",
                                                path.string(), samples.size(), channels, sampleRate));
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 100 mono samples give 200 data bytes, 236 here and a
    // 244-byte file.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // The cast keeps the two's complement bits, so -1 is stored as FF FF.
    for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Flushing brings buffered write errors out here; the stream's destructor would not report
    // them.
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush())
        throw std::runtime_error(fmt::format("{}: cannot write the WAV file", path.string()));
}

}  // namespace engine
