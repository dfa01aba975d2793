#pragma once
// Parses JSON text from outside (content files, script lines) so that every
// fault says where it is: malformed syntax, a number beyond the double range,
// a NUL byte (which the JSON library would take for the end of the text and
// so ignore what follows). Comments are allowed where the caller says so.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(size_t offset, size_t line, size_t column, const std::string& reason);

    size_t offset() const { return offset_; }  // bytes from the start of the text
    size_t line() const { return line_; }      // 1-based
    size_t column() const { return column_; }  // 1-based, in bytes
    const std::string& reason() const { return reason_; }

private:
    size_t offset_, line_, column_;
    std::string reason_;
};

class JsonReader {
public:
    // Throws JsonSyntaxError: "line L, column C: reason".
    static nlohmann::json Parse(std::string_view text, bool allowComments = false);
};

}  // namespace engine
