/*
 * Builds RIFF/WAVE bytes in memory for the audio tests. Calls that add a chunk append to one
 * shared body and return the builder, so chunks land in the file in call order. The outer header
 * is computed only when the bytes are asked for, so its size covers what was appended so far.
 * Neither the order nor the presence of chunks is checked, which lets a test build a malformed
 * file.
 */
#pragma once
// Test helpers: a temporary folder removed afterwards, and a builder of WAV
// files byte by byte (including broken ones).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include "support/TempFolder.h"

namespace engine::test {

using testsupport::TempFolder;

class WavBytes {
public:
    static std::string U32(uint32_t v) {
        std::string s;
        // Least significant byte first on any host: 0x0102 gives 02 01 00 00.
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    }
    static std::string U16(uint16_t v) { return U32(v).substr(0, 2); }
    static std::string ChunkBytes(const std::string& id, const std::string& body) {
        std::string s = id + U32(static_cast<uint32_t>(body.size())) + body;
        // The pad byte keeps the next chunk on an even offset and is not counted in the size
        // field.
        if (body.size() % 2) s += '\0';
        return s;
    }
    static std::string Riff(const std::string& body) {
        return "RIFF" + U32(static_cast<uint32_t>(4 + body.size())) + "WAVE" + body;
    }

    WavBytes& Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
        // A negative blockAlign means derive it: 2 channels of 16 bits give 4. An explicit 0 is
        // written as it is.
        const auto align = static_cast<uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8);
        body_ += ChunkBytes("fmt ", FmtBody(tag, channels, rate, bits, align));
        return *this;
    }
    WavBytes& FmtExtensible(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
        std::string body = FmtBody(0xFFFE, channels, rate, bits, static_cast<uint16_t>(channels * bits / 8));
        // 22 is the size of what follows it: 2 + 4 + 2 + 14 bytes.
        body += U16(22) + U16(bits) + U32(0) + U16(subFormat) + std::string(14, '\x01');
        body_ += ChunkBytes("fmt ", body);
        return *this;
    }
    WavBytes& Chunk(const std::string& id, const std::string& body) {
        body_ += ChunkBytes(id, body);
        return *this;
    }
    WavBytes& Data(size_t bytes) { return Chunk("data", std::string(bytes, '\0')); }

    std::string Bytes() const { return Riff(body_); }
    std::filesystem::path Save(const std::filesystem::path& path) const {
        std::ofstream(path, std::ios::binary) << Bytes();
        return path;
    }

private:
    static std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align) {
        return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
    }
    std::string body_;
};

}  // namespace engine::test
