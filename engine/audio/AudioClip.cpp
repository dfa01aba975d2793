/*
 * Reads the header of a WAV file and turns it into an immutable clip description without loading
 * any samples. FromWavFile checks the RIFF/WAVE tags, walks the chunks until it reaches the data
 * chunk, validates the collected format and only then builds the clip. Faults it finds go through
 * Fail, which throws with the path in front of the reason.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Assembles little-endian bytes whatever the host's byte order: 44 AC 00 00 gives 0xAC44, or
// 44100. The bytes are widened before shifting so the top one cannot run into a sign bit.
uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view what) {
    throw std::runtime_error(fmt::format("{}: {}", path.string(), what));
}

struct Format {
    uint16_t tag;
    uint16_t channels;
    uint32_t sampleRate;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

}  // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path path, int sampleRate, int channels,
                     int bitsPerSample, int64_t frameCount)
    : name_(std::move(name)),
      path_(std::move(path)),
      sampleRate_(sampleRate),
      channels_(channels),
      bitsPerSample_(bitsPerSample),
      frameCount_(frameCount) {
    // Length() divides by the sample rate, so a clip with a rate of zero must not exist.
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip '" + name_ + "': sample rate must be positive");
}

std::shared_ptr<const AudioClip> AudioClip::FromWavFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open the file");
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<uint64_t>(in.tellg());
    in.seekg(0);

    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()))
        Fail(path, "too short to be a WAV file");
    if (std::string_view(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff.data()) + 8, 4) != "WAVE")
        Fail(path, "not a RIFF/WAVE file");

    std::optional<Format> format;
    std::optional<uint64_t> dataSize;
    uint64_t offset = 12;
    // Ends at the first data chunk, so chunks after it are not looked at; the fmt chunk has to
    // come earlier.
    while (offset + 8 <= fileSize && !dataSize) {
        std::array<unsigned char, 8> header{};
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) break;
        const std::string_view id(reinterpret_cast<char*>(header.data()), 4);
        // Held in 64 bits so that adding a size near 4 GiB to an offset cannot wrap and slip past
        // the bounds test below.
        const uint64_t size = ReadU32(header.data() + 4);
        const uint64_t bodyStart = offset + 8;
        if (id == "fmt ") {
            if (size < 16) Fail(path, "'fmt ' chunk is shorter than 16 bytes");
            std::array<unsigned char, 16> body{};
            if (!in.read(reinterpret_cast<char*>(body.data()), body.size()))
                Fail(path, "'fmt ' chunk runs past the end of the file");
            format = Format{ReadU16(body.data()), ReadU16(body.data() + 2), ReadU32(body.data() + 4),
                            ReadU16(body.data() + 12), ReadU16(body.data() + 14)};
            if (format->tag == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                std::array<unsigned char, 10> ext{};
                // The extension continues at byte 16 and its sub-format GUID starts at byte 24,
                // hence index 8 below and a minimum chunk size of 16 + 10 = 26.
                if (size < 26 || !in.read(reinterpret_cast<char*>(ext.data()), ext.size()))
                    Fail(path, "extensible 'fmt ' chunk is too short");
                format->tag = ReadU16(ext.data() + 8);
            }
        } else if (id == "data") {
            if (!format) Fail(path, "'data' chunk comes before the 'fmt ' chunk");
            if (bodyStart + size > fileSize)
                Fail(path, fmt::format("'data' chunk of {} bytes runs past the end of the file", size));
            dataSize = size;
        }
        // An unknown chunk at offset 36 with size 5 has its body at 44 and the next header at 44 +
        // 5 + 1 = 50.
        offset = bodyStart + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) Fail(path, "no 'fmt ' chunk");
    if (!dataSize) Fail(path, "no 'data' chunk");
    if (format->tag != kFormatPcm && format->tag != kFormatFloat)
        Fail(path, fmt::format("unsupported sample format {} (only PCM and float)", format->tag));
    if (format->channels == 0) Fail(path, "zero channels");
    if (format->sampleRate == 0) Fail(path, "zero sample rate");
    if (format->bitsPerSample == 0 || format->bitsPerSample % 8 != 0)
        Fail(path, fmt::format("unsupported bits per sample {}", format->bitsPerSample));
    // Whole bytes per sample and a nonzero channel count make this exact and nonzero, so the
    // division below is defined. Stereo 16-bit gives 4, and 176400 data bytes become 44100 frames;
    // a trailing partial frame is not counted.
    const uint32_t frameBytes = uint32_t(format->channels) * format->bitsPerSample / 8;
    if (format->blockAlign != frameBytes)
        Fail(path, fmt::format("block align {} does not match {} channels of {} bits", format->blockAlign,
                               format->channels, format->bitsPerSample));

    return std::make_shared<const AudioClip>(path.stem().string(), path, static_cast<int>(format->sampleRate),
                                             format->channels, format->bitsPerSample,
                                             static_cast<int64_t>(*dataSize / frameBytes));
}

}  // namespace engine
