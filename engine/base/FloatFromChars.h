#pragma once
// std::from_chars for float and double. The browser build's standard library
// reads integers only; there the text is read with strtod/strtof under from_chars's own
// rules (no leading blanks or '+', no hexadecimal: a number's plain decimal
// or exponent form, "inf" or "nan"), so both builds accept the same texts.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
#ifndef __EMSCRIPTEN__
    return std::from_chars(first, last, value);
#else
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool refused = digits == last || *digits == ' ' || *digits == '\t' || *digits == '\n' || *digits == '\r' ||
                         *digits == '\f' || *digits == '\v' || *digits == '+' || *digits == '-' ||
                         (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'));
    if (refused) return {first, std::errc::invalid_argument};
    const std::string text(first, last);  // strtod wants the end marked
    char* end = nullptr;
    errno = 0;
    const T read = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end)) : static_cast<T>(std::strtod(text.c_str(), &end));
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
#endif
}

}  // namespace engine
