#include "engine/base/JsonReader.h"

#include <optional>

namespace engine {
namespace {

// The line and column of a byte offset.
std::pair<size_t, size_t> Place(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

bool ValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // How many continuation bytes follow this one; 4: not a lead byte.
        size_t extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : 4;
        if (extra > 3 || i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// The library's message without its "[json.exception.parse_error.101] parse
// error at line 1, column 5: " prefix: the place is given our way.
std::string Reason(const std::string& what) {
    std::string text = what;
    if (auto close = text.find("] "); text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        text = text.substr(close + 2);
    if (text.rfind("parse error at ", 0) == 0) {
        if (auto colon = text.find(": "); colon != std::string::npos) text = text.substr(colon + 2);
    }
    // The library quotes the bytes it read last; raw bytes that are not UTF-8
    // are written as \xNN so the message stays readable text.
    if (ValidUtf8(text)) return text;
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

// The library's DOM builder, but a fault is kept with its place instead of
// thrown without one (a number overflow carries no position otherwise).
class Handler : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit Handler(nlohmann::json& result) : json_sax_dom_parser(result, false) {}
    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        // A syntax error stands at the last byte read (the position counts
        // from 1); a number too large for a double is reported once the whole
        // number was read, so it starts a token's length back.
        const bool overflow = dynamic_cast<const nlohmann::json::out_of_range*>(&ex) != nullptr;
        size_t offset = overflow ? (position >= token.size() ? position - token.size() : 0) : (position ? position - 1 : 0);
        fault = {offset, Reason(ex.what())};
        return false;
    }
    struct Fault {
        size_t offset;
        std::string reason;
    };
    std::optional<Fault> fault;
};

}  // namespace

JsonSyntaxError::JsonSyntaxError(size_t offset, size_t line, size_t column, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason),
      offset_(offset),
      line_(line),
      column_(column),
      reason_(reason) {}

nlohmann::json JsonReader::Parse(std::string_view text, bool allowComments) {
    auto fail = [&](size_t offset, const std::string& reason) -> JsonSyntaxError {
        auto [line, column] = Place(text, offset);
        return JsonSyntaxError(offset, line, column, reason);
    };
    if (auto nul = text.find('\0'); nul != std::string_view::npos) throw fail(nul, "a NUL byte in the text");
    nlohmann::json result;
    Handler handler(result);
    bool ok = nlohmann::json::sax_parse(text, &handler, nlohmann::json::input_format_t::json, true, allowComments);
    if (handler.fault) throw fail(handler.fault->offset, handler.fault->reason);
    if (!ok) throw fail(text.size(), "unreadable JSON");
    return result;
}

}  // namespace engine
