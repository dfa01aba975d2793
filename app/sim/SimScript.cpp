/*
 * Turns a script's text into a time-ordered list of commands, checking each value on the way so
 * that a bad line is reported before the game starts. Load reads the file and hands its text to
 * Parse, which treats each line as a separate JSON object. Parse picks the command by "do",
 * refuses keys that command does not take, then reads the values through small helpers that check
 * type and range. Any problem ends in Fail, which throws with the file and line, so a caller gets
 * the complete list or none.
 */
#include "app/sim/SimScript.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/NumberOptions.h"
#include "engine/base/JsonReader.h"

namespace app {
namespace {

using nlohmann::json;

// Marked noreturn, so the helpers can use a value right after a failed check without a return of
// their own.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw SimScriptError(file + ":" + std::to_string(line) + ": " + what);
}

// The ranges of a script's values. Each is checked when the script is read,
// so nothing runs on a value the game cannot take (a clock jump past year
// 9999, a float that does not fit, a pointer number past the ints).
struct Range {
    // The upper bound always belongs to the range; just the lower one can be excluded. {-1, 1}
    // reads "from -1 to 1" and {0, 10000, false} reads "over 0, at most 10000".
    double lo, hi;
    bool loInclusive = true;
    std::string Text() const {
        // A stream writes 1 as "1", where std::to_string would give "1.000000".
        auto n = [](double v) {
            std::ostringstream out;
            out << v;
            return out.str();
        };
        return (loInclusive ? "from " : "over ") + n(lo) + (loInclusive ? " to " : ", at most ") + n(hi);
    }
};
constexpr double kMaxClockAdvance = 1e10;  // seconds, about 317 years
constexpr double kMaxScreenPixels = 1e6;

// The fallback is used just when the key is absent, and is returned unchecked. A key that is
// present with a wrong value fails even if it is optional.
double Number(const json& j, const char* key, const Range& range, const std::string& file, int line,
              bool required = true, double fallback = 0.0) {
    if (!j.contains(key)) {
        if (required) Fail(file, line, std::string("missing \"") + key + "\"");
        return fallback;
    }
    const json& value = j[key];
    // Converting a text to double would throw a JSON error without file or line. The 0.0 is a
    // placeholder that cannot slip through, because inRange tests the type again.
    double v = value.is_number() ? value.get<double>() : 0.0;
    const bool inRange = value.is_number() && std::isfinite(v) && (range.loInclusive ? v >= range.lo : v > range.lo) &&
                         v <= range.hi;
    if (!inRange) Fail(file, line, std::string("\"") + key + "\" must be a number " + range.Text());
    return v;
}

// Judges the value, not how it is written: with 0 to 9, both 3 and 3.0 give 3, while 3.5 and 10
// fail. The range test comes before the cast, which would be undefined for a double outside int.
int WholeNumber(const json& j, const char* key, int lo, int hi, int fallback, const std::string& file, int line) {
    if (!j.contains(key)) return fallback;
    const json& value = j[key];
    double v = value.is_number() ? value.get<double>() : -1.0;
    if (!value.is_number() || !(v >= lo && v <= hi) || v != std::floor(v))
        Fail(file, line, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
    return static_cast<int>(v);
}

// Refusing an empty text lets the "ads" branch read an empty c.text as "no outcome given".
std::string Text(const json& j, const char* key, const std::string& file, int line) {
    if (!j.contains(key)) Fail(file, line, std::string("missing \"") + key + "\"");
    if (!j[key].is_string() || j[key].get<std::string>().empty())
        Fail(file, line, std::string("\"") + key + "\" must be a non-empty text");
    return j[key].get<std::string>();
}

// Call it only after "do" has been read as a text, since the message quotes it. It runs before the
// values are read, so a misspelled "taget" is named as unknown instead of "target" being reported
// missing.
void OnlyKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& file, int line) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "at" || it.key() == "do") continue;
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
            Fail(file, line, "unknown key \"" + it.key() + "\" for \"" + j["do"].get<std::string>() + "\"");
    }
}

// The one value of a "pref" line: "int", "float", "string", or "delete": true.
std::optional<std::variant<int32_t, float, std::string>> PrefValue(const json& j, const std::string& file, int line) {
    // Counting first makes the order of the branches below irrelevant: "int" together with
    // "delete" counts 2 and fails, and a line with none counts 0 and fails too.
    int given = 0;
    for (const char* k : {"int", "float", "string", "delete"}) given += j.contains(k) ? 1 : 0;
    if (given != 1) Fail(file, line, "\"pref\" needs exactly one of \"int\", \"float\", \"string\" or \"delete\": true");
    if (j.contains("int")) {
        const json& v = j["int"];
        // The unsigned test catches numbers above the int64 range, which wrap when read as int64:
        // 18446744073709551615 would become -1 and pass the first two comparisons. A value written
        // as 5.0 is refused, being a float in JSON.
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX ||
            (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)))
            Fail(file, line, "\"int\" must be a whole number from -2147483648 to 2147483647");
        return static_cast<int32_t>(v.get<int64_t>());
    }
    if (j.contains("float")) {
        const json& v = j["float"];
        // Compared as a double before narrowing: 1e39 is a finite double but has no float value to
        // convert to.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > FLT_MAX)
            Fail(file, line, "\"float\" must be a finite number within float range");
        return static_cast<float>(v.get<double>());
    }
    if (j.contains("string")) {
        // An empty text is accepted here, unlike in Text, because it is a valid value to store.
        if (!j["string"].is_string()) Fail(file, line, "\"string\" must be a text");
        return j["string"].get<std::string>();
    }
    if (j["delete"] != true) Fail(file, line, "\"delete\" must be true");
    // No value stands for deletion; the driver then removes the key instead of setting it.
    return std::nullopt;
}

}  // namespace

std::vector<SimCommand> SimScript::Parse(const std::string& text, const std::string& file) {
    std::vector<SimCommand> out;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    double lastAt = 0.0;
    while (std::getline(in, raw)) {
        ++line;
        // Skipping \r as well makes an empty line in a file with Windows line ends count as blank.
        // Such lines still raise the line number, so messages match what an editor shows.
        auto first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue;  // blank lines and comments
        json j;
        try {
            j = engine::JsonReader::Parse(raw);
        } catch (const engine::JsonSyntaxError& e) {
            Fail(file, line, "not valid JSON at column " + std::to_string(e.column()) + ": " + e.reason());
        }
        if (!j.is_object()) Fail(file, line, "expected a JSON object");
        SimCommand c{};
        c.line = line;
        // "at" may be left out: the command then runs when the one before it does.
        c.at = Number(j, "at", {0.0, kMaxRunSeconds}, file, line, false, lastAt);
        // Follows the order in the file, not the sorted one. With lines at 5, at 2 and one without
        // "at", the third gets 2 and runs after the second but before the first.
        lastAt = c.at;
        std::string what = Text(j, "do", file, line);
        if (what == "joystick") {
            OnlyKeys(j, {"x", "z"}, file, line);
            c.kind = SimCommand::Kind::Joystick;
            // Each axis is checked on its own, so x 1 with z 1 passes although that vector is
            // about 1.41 long.
            c.x = static_cast<float>(Number(j, "x", {-1.0, 1.0}, file, line));
            c.z = static_cast<float>(Number(j, "z", {-1.0, 1.0}, file, line));
        } else if (what == "tap") {
            OnlyKeys(j, {"target"}, file, line);
            c.kind = SimCommand::Kind::Tap;
            c.text = Text(j, "target", file, line);
        } else if (what == "press" || what == "drag" || what == "release") {
            OnlyKeys(j, {"x", "y", "pointer"}, file, line);
            c.kind = what == "press" ? SimCommand::Kind::Press
                     : what == "drag" ? SimCommand::Kind::Drag
                                      : SimCommand::Kind::Release;
            c.screenX = static_cast<float>(Number(j, "x", {-kMaxScreenPixels, kMaxScreenPixels}, file, line));
            c.screenY = static_cast<float>(Number(j, "y", {-kMaxScreenPixels, kMaxScreenPixels}, file, line));
            // Left out, it is pointer 0, so a script with one finger need not name it.
            c.pointer = WholeNumber(j, "pointer", 0, 9, 0, file, line);
        } else if (what == "app") {
            OnlyKeys(j, {"event"}, file, line);
            c.kind = SimCommand::Kind::App;
            c.text = Text(j, "event", file, line);
            static const char* events[] = {"pause", "resume", "focus-lost", "focus-gained", "quit"};
            // The driver's switch silently ignores an event name it does not know, so the check
            // has to be here. A new event must be added in both places.
            if (std::none_of(std::begin(events), std::end(events), [&](const char* e) { return c.text == e; }))
                Fail(file, line, "unknown app event \"" + c.text + "\" (pause, resume, focus-lost, focus-gained, quit)");
        } else if (what == "clock") {
            OnlyKeys(j, {"advance"}, file, line);
            c.kind = SimCommand::Kind::Clock;
            // The lower bound of 0 means a script can move the wall clock forward but not back.
            c.amount = Number(j, "advance", {0.0, kMaxClockAdvance}, file, line);
        } else if (what == "ads") {
            OnlyKeys(j, {"ready", "outcome"}, file, line);
            c.kind = SimCommand::Kind::Ads;
            // Both keys may stand on one line. adsReady stays unset when "ready" is absent, which
            // the driver takes as "leave it as it is".
            if (j.contains("ready")) {
                if (!j["ready"].is_boolean()) Fail(file, line, "\"ready\" must be true or false");
                c.adsReady = j["ready"].get<bool>();
            }
            if (j.contains("outcome")) {
                c.text = Text(j, "outcome", file, line);
                if (c.text != "watched" && c.text != "closed")
                    Fail(file, line, "\"outcome\" must be \"watched\" or \"closed\"");
            }
            // "ready": false is an answer too: no video to show.
            if (!c.adsReady.has_value() && c.text.empty()) Fail(file, line, "\"ads\" needs \"ready\" or \"outcome\"");
        } else if (what == "walk-to") {
            OnlyKeys(j, {"object", "within"}, file, line);
            c.kind = SimCommand::Kind::WalkTo;
            c.text = Text(j, "object", file, line);
            // Zero is excluded because the walk ends once the distance is at most this value, and
            // the keeper would have to hit the exact spot.
            c.amount = Number(j, "within", {0.0, 10000.0, false}, file, line, false, 1.5);
        } else if (what == "pref") {
            OnlyKeys(j, {"key", "int", "float", "string", "delete"}, file, line);
            c.kind = SimCommand::Kind::Pref;
            c.text = Text(j, "key", file, line);
            c.prefValue = PrefValue(j, file, line);
        } else if (what == "charm") {
            OnlyKeys(j, {"object", "amount"}, file, line);
            c.kind = SimCommand::Kind::Charm;
            c.text = Text(j, "object", file, line);
            c.amount = Number(j, "amount", {0.0, 1e9, false}, file, line);
        } else if (what == "dump") {
            OnlyKeys(j, {"file"}, file, line);
            c.kind = SimCommand::Kind::Dump;
            c.text = Text(j, "file", file, line);
        } else {
            Fail(file, line,
                 "unknown command \"" + what +
                     "\" (joystick, tap, press, drag, release, app, clock, ads, walk-to, pref, charm, dump)");
        }
        out.push_back(std::move(c));
    }
    // Commands run in time order; lines with the same time keep their order.
    std::stable_sort(out.begin(), out.end(), [](const SimCommand& a, const SimCommand& b) { return a.at < b.at; });
    // The driver's cursor stops at the first command not yet due, so in an unsorted list a later
    // command would hold back an earlier one behind it.
    return out;
}

std::vector<SimCommand> SimScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SimScriptError(file.string() + ": cannot open the script");
    std::stringstream ss;
    // An empty file sets the stream's fail bit here, but str() still returns an empty text, and
    // the result is an empty script, not an error.
    ss << in.rdbuf();
    return Parse(ss.str(), file.string());
}

}  // namespace app
