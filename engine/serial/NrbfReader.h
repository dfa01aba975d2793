#pragma once
// Reads an MS-NRBF stream into values. Strict and bounded: every length is
// checked against the bytes that remain, nesting is limited, references must
// name objects the stream defines, and any fault is an NrbfError carrying the
// offset. Type names read from the stream are only data: nothing is created
// from them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/serial/NrbfValue.h"

namespace engine::nrbf {

// One record as it appears in the stream, for listings.
struct RawRecord {
    int64_t offset = 0;
    RecordType type = RecordType::MessageEnd;
    int depth = 0;      // 0 for records at the top level, more for records inside another
    std::string text;   // the record's fields, in a readable line
};

struct ReadOptions {
    int maxDepth = 64;  // deepest nesting of objects below the root
};

class NrbfReader {
public:
    // The largest stream read. A game's save is kilobytes; a file far beyond
    // this is not a save, and reading it whole would only exhaust memory.
    static constexpr size_t MaxStreamBytes = size_t{64} << 20;

    // The root object of the stream. A stream beyond MaxStreamBytes is refused.
    static Value Read(std::span<const uint8_t> bytes, const ReadOptions& options = {});
    // Every record in stream order (the stream is fully checked as by Read).
    static std::vector<RawRecord> ListRecords(std::span<const uint8_t> bytes, const ReadOptions& options = {});
};

}  // namespace engine::nrbf
