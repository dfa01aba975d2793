#pragma once
// WavWriter: writes 16-bit PCM WAV files (the sound generator and tests use it).
#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

class WavWriter {
public:
    // Writes interleaved 16-bit samples; `samples.size()` must be a multiple of
    // `channels`. Throws std::runtime_error naming the file when it cannot be written.
    static void Write(const std::filesystem::path& path, std::span<const int16_t> samples, int sampleRate,
                      int channels = 1);
};

}  // namespace engine
