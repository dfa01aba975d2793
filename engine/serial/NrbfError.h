#pragma once
// Errors of the save-file format. A read error carries the byte offset at
// which the stream went wrong; a type error names the member path.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine::nrbf {

class NrbfError : public std::runtime_error {
public:
    // offset < 0: not tied to a place in a stream.
    NrbfError(const std::string& reason, int64_t offset = -1)
        : std::runtime_error(offset >= 0 ? "at offset " + std::to_string(offset) + ": " + reason : reason),
          reason_(reason),
          offset_(offset) {}

    const std::string& Reason() const { return reason_; }
    int64_t Offset() const { return offset_; }

private:
    std::string reason_;
    int64_t offset_;
};

}  // namespace engine::nrbf
