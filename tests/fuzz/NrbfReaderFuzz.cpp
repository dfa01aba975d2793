// libFuzzer target for the save-file reader: any input is read or refused with
// an NrbfError; what is read is listed, dumped, written and read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfJson.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/StringMap.h"

using namespace engine::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    Value root;
    try {
        root = NrbfReader::Read(bytes);
    } catch (const NrbfError&) {
        return 0;
    }
    (void)NrbfReader::ListRecords(bytes);
    (void)NrbfJson::FromValue(root).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    try {
        StringMap map = StringMap::FromValue(root);
        for (const auto& [key, value] : map.Entries()) {
            try {
                (void)StringMap::FromValue(value);
            } catch (const NrbfError&) {
            }
        }
    } catch (const NrbfError&) {
    }
    std::vector<uint8_t> written;
    try {
        written = NrbfWriter::Write(root);
    } catch (const NrbfError&) {
        return 0;  // a graph the stream allowed but the writer's checks refuse (a value unlike its member type)
    }
    Value again = NrbfReader::Read(written);
    if (!again.Equals(root)) std::abort();
    if (NrbfWriter::Write(again) != written) std::abort();
    return 0;
}
