/*
 * Builds CLI11 validators, which accept a value by returning an empty string and refuse it by
 * returning the message to show. The number checks put the same range text in that message and in
 * the option's help.
 */
#include "app/NumberOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

namespace app {

CLI::Validator FiniteNumber(double lo, double hi, bool loInclusive) {
    std::string range = fmt::format("{}{}..{}", loInclusive ? "" : "over ", lo, hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            // strtod reports overflow through errno but never clears it, so an old ERANGE would
            // refuse a good number.
            errno = 0;
            double v = std::strtod(text.c_str(), &end);
            // The whole text must be used: "12x" stops at the x and fails, and "1e999" fails
            // through ERANGE.
            const bool parsed = !text.empty() && end && *end == '\0' && errno != ERANGE;
            const bool inRange = std::isfinite(v) && (loInclusive ? v >= lo : v > lo) && v <= hi;
            if (!parsed || !inRange) return "\"" + text + "\" is not a number " + range;
            return "";
        },
        "number " + range);
}

CLI::Validator WholeNumber(uint64_t lo, uint64_t hi) {
    std::string range = fmt::format("{}..{}", lo, hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // strtoull would take "-1" and wrap it to a huge value, so only digits get through.
            // The largest 64-bit value, 18446744073709551615, has 20 of them.
            bool digits = !text.empty() && text.size() <= 20 && text.find_first_not_of("0123456789") == std::string::npos;
            errno = 0;
            unsigned long long v = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
            if (!digits || errno == ERANGE || v < lo || v > hi) return "\"" + text + "\" is not a whole number " + range;
            return "";
        },
        "whole number " + range);
}

CLI::Validator FolderOrNew() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            // Does not follow links, so a link whose target is gone counts as present and is
            // refused below instead of passing as a new folder.
            auto status = std::filesystem::symlink_status(text, ec);
            if (ec || !std::filesystem::exists(status)) return "";  // made when needed
            if (std::filesystem::is_directory(std::filesystem::status(text, ec))) return "";
            return "\"" + text + "\" is not a folder";
        },
        "folder");
}

}  // namespace app
