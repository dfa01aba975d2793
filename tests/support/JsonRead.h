#pragma once
// Checked reads of the JSON the tests look at (dumps, traces, reports).
//
// A key a dump lacks must fail the test, never read past the object: use
// `contains`, `at`, `value` or At below, not operator[] (the suite's
// JsonReadCheckTest refuses a read through ["key"] in tests).
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace testsupport {

// The value at `path` under `j`, the path's parts split by "/": object keys,
// and array indexes where the value is an array ("enclosures/0/pile/count").
// A part that is not there throws std::out_of_range naming the path up to it
// and what is there instead, so the test fails saying which key its dump lacks.
inline const nlohmann::json& At(const nlohmann::json& j, std::string_view path) {
    const nlohmann::json* at = &j;
    std::string walked;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        const std::string where = walked.empty() ? "the top" : "\"" + walked + "\"";
        auto fail = [&](const std::string& why) -> const nlohmann::json& {
            throw std::out_of_range("JSON has no \"" + std::string(path.substr(0, slash)) + "\": " + why);
        };
        if (at->is_object()) {
            const auto it = at->find(part);
            if (it == at->end()) {
                std::string keys;
                for (const auto& [key, value] : at->items()) keys += (keys.empty() ? "" : ", ") + key;
                return fail("no key \"" + std::string(part) + "\" at " + where + " (its keys: " +
                            (keys.empty() ? "none" : keys) + ")");
            }
            at = &*it;
        } else if (at->is_array()) {
            size_t index = 0;
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (ec != std::errc() || end != part.data() + part.size())
                return fail(where + " is an array, and \"" + std::string(part) + "\" is no index");
            if (index >= at->size())
                return fail("index " + std::string(part) + " past the end of " + where + " (" +
                            std::to_string(at->size()) + " entries)");
            at = &at->at(index);
        } else {
            return fail(where + " is " + at->type_name() + ", not an object or array");
        }
        if (slash == std::string_view::npos) return *at;
        walked = std::string(path.substr(0, slash));
        start = slash + 1;
    }
}

}  // namespace testsupport
