#pragma once
// The JSON read check: in the tests, a value is read by a quoted key only
// through at, value, contains or testsupport::At, never through ["key"]
// (on a const nlohmann::json that is undefined for a missing key; on a
// mutable one it quietly adds a null). A subscript by a quoted key is allowed
// where it is written to: `j["key"] = ...`, `j["a"]["b"] += ...`.
//
// A key held in a variable, or an array index, cannot be told apart from a
// vector's or a map's index by reading the text; those reads are guarded by
// the tests' build instead (JSON_ASSERT throws, and the sanitizer build
// checks the standard library's bounds).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace jsonreads {

// `text` with comments blanked and every string or character literal blanked
// but for a '"' where it starts; lines stay where they were.
inline std::string Mask(const std::string& text) {
    std::string out(text.size(), ' ');
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') out[i] = '\n';
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_') ||
                    text[i - 1] == '8' || text[i - 1] == 'u' || text[i - 1] == 'U' || text[i - 1] == 'L')) {
            // R"delim( ... )delim"
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t end = text.find(close, open + 1);
            out[i] = '"';
            i = end == std::string::npos ? n : end + close.size();
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            // A literal (a quote after a digit is a digit separator: 1'000).
            out[i] = '"';
            ++i;
            while (i < n && text[i] != c && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
            ++i;
        } else {
            out[i] = c;
            ++i;
        }
    }
    return out;
}

// The 1-based lines of `text` that read a value through ["key"].
inline std::vector<int> Reads(const std::string& text) {
    const std::string m = Mask(text);
    auto skip = [&](size_t i) {
        while (i < m.size() && std::isspace(static_cast<unsigned char>(m[i]))) ++i;
        return i;
    };
    auto back = [&](size_t i) -> long {  // the last non-space before i, or -1
        long k = static_cast<long>(i) - 1;
        while (k >= 0 && std::isspace(static_cast<unsigned char>(m[k]))) --k;
        return k;
    };
    std::vector<int> lines;
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i] != '"') continue;
        const long open = back(i);
        if (open < 0 || m[open] != '[') continue;
        const long before = back(open);
        if (before < 0) continue;
        const char b = m[before];
        // A subscript follows a name, a call or another subscript.
        if (!(std::isalnum(static_cast<unsigned char>(b)) || b == '_' || b == ')' || b == ']')) continue;
        size_t k = skip(i + 1);
        if (k >= m.size() || m[k] != ']') continue;
        // Past the rest of the chain (["a"]["b"][0]) to what is done with it.
        k = skip(k + 1);
        while (k < m.size() && m[k] == '[') {
            int depth = 0;
            for (; k < m.size(); ++k) {
                if (m[k] == '[') ++depth;
                if (m[k] == ']' && --depth == 0) break;
            }
            k = skip(k + 1);
        }
        const std::string next = m.substr(k, 3);
        const bool assigns = (next.size() >= 2 && next[0] == '=' && next[1] != '=') ||
                             (next.size() >= 2 && std::string("+-*/%&|^").find(next[0]) != std::string::npos &&
                              next[1] == '=') ||
                             next == "<<=" || next == ">>=";
        if (assigns) continue;
        const int line = 1 + static_cast<int>(std::count(m.begin(), m.begin() + static_cast<long>(i), '\n'));
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
    return lines;
}

// "file:line: text" for every such read in the .cpp and .h files under `root`.
inline std::vector<std::string> Check(const std::filesystem::path& root) {
    std::vector<std::string> findings;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        std::vector<std::string> textLines;
        std::istringstream split(text);
        for (std::string l; std::getline(split, l);) textLines.push_back(l);
        for (int line : Reads(text)) {
            const std::string shown = line <= static_cast<int>(textLines.size()) ? textLines[line - 1] : "";
            findings.push_back(std::filesystem::relative(file, root).string() + ":" + std::to_string(line) + ": " +
                               shown.substr(shown.find_first_not_of(' ') == std::string::npos
                                                ? 0
                                                : shown.find_first_not_of(' ')));
        }
    }
    return findings;
}

}  // namespace jsonreads
