#pragma once
// Writes values as an MS-NRBF stream laid out the way the format's reference
// runtime lays out the same object graph: the same record kinds, the same
// object ids (including the ids its writer skips), class metadata written once
// per type and referred to afterwards, library records where it writes them,
// structs inline, other objects queued and written after the record that
// refers to them, and runs of nulls in arrays folded.
#include <cstdint>
#include <vector>

#include "engine/serial/NrbfValue.h"

namespace engine::nrbf {

struct WriteOptions {
    // Equal strings are one object, as the runtime's interned literals are. Off: every
    // string occurrence is its own object, as strings built at run time are.
    bool shareEqualStrings = true;
    int maxDepth = 256;  // deepest inline nesting accepted from the caller
};

class NrbfWriter {
public:
    // Throws NrbfError when a value does not fit its declared member type.
    static std::vector<uint8_t> Write(const Value& root, const WriteOptions& options = {});
};

}  // namespace engine::nrbf
