#pragma once
// JSON views of NRBF values and records, for `saurpark save dump`.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfValue.h"

namespace engine::nrbf {

class NrbfJson {
public:
    // Classes as {"type", "library", "members"}, arrays as {"array", "lengths", "items"},
    // primitives JSON cannot tell apart as {"<Kind>": value}. An object reached more than
    // once carries "id" where it first appears and is {"ref": id} afterwards.
    static nlohmann::ordered_json FromValue(const Value& value);
    // One entry per record: offset, depth, record type and its fields.
    static nlohmann::ordered_json FromRecords(const std::vector<RawRecord>& records);
};

}  // namespace engine::nrbf
