#pragma once
// Whole-game headless runs for tests: a data folder of the test's own under
// the build's test-data, options for a fresh start on a fixed seed and wall
// clock, the scripts played and the dumps and traces the run writes.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/sim/SimDriver.h"
#include "support/JsonRead.h"
#include "support/Progress.h"
#include "support/TestDataFolder.h"

namespace testsupport {

// The wall clock every scripted start begins on, so timers read the same each run.
inline engine::DateTime SimClockStart() {
    return engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
}

// A fresh start on `dataDir`: seed 1, the fixed clock, `seconds` of play,
// each frame noted for the watchdog.
inline app::SimOptions FreshStart(const std::filesystem::path& dataDir, double seconds) {
    app::SimOptions o;
    o.host.dataDir = dataDir.string();
    o.host.seed = 1;
    o.host.clockStart = SimClockStart();
    o.seconds = seconds;
    o.onFrame = [](double time, int line) { Progress::Sim(time, line); };
    return o;
}

// Plays `script` (sim script text; `name` is what its errors call it) to the end.
inline void Play(const app::SimOptions& o, const std::string& script, const std::string& name = "inline") {
    app::SimDriver(o, app::SimScript::Parse(script, name)).Run();
}

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A name from `list` (objects with a "name"), or null.
inline const nlohmann::json* Named(const nlohmann::json& list, const std::string& name) {
    for (const auto& d : list)
        if (d.contains("name") && d.at("name") == name) return &d;
    return nullptr;
}

// The states of a run's trace, one a line, parsed as the loop reaches them
// (a long run's trace is large).
class Trace {
public:
    explicit Trace(const std::filesystem::path& file) : file_(file), in_(file) {}

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = nlohmann::json;
        using difference_type = std::ptrdiff_t;
        using pointer = const nlohmann::json*;
        using reference = const nlohmann::json&;

        iterator() = default;
        iterator(const std::filesystem::path* file, std::ifstream* in) : file_(file), in_(in) { Next(); }
        reference operator*() const { return state_; }
        pointer operator->() const { return &state_; }
        iterator& operator++() {
            Next();
            return *this;
        }
        bool operator==(const iterator& other) const { return in_ == other.in_; }

    private:
        void Next() {
            std::string line;
            if (in_ && std::getline(*in_, line)) {
                state_ = nlohmann::json::parse(line);
                Progress::Trace(*file_, sample_++, state_.value("time", -1.0));
            } else {
                in_ = nullptr;
            }
        }
        const std::filesystem::path* file_ = nullptr;
        std::ifstream* in_ = nullptr;
        size_t sample_ = 0;
        nlohmann::json state_;
    };

    iterator begin() { return iterator(&file_, &in_); }
    iterator end() { return iterator(); }

private:
    std::filesystem::path file_;
    std::ifstream in_;
};

// The data folder of one test's runs: test-data/<area>-<test name>, emptied
// when made and removed at the end unless the test failed (what is left is
// there to look at; see TestDataFolder).
class SimRun {
public:
    explicit SimRun(const std::string& area) : folder_(area), data_(folder_.Path()) {}

    const std::filesystem::path& Data() const { return data_; }
    std::filesystem::path operator/(const std::string& name) const { return data_ / name; }
    // The full name of a file in the folder, for scripts.
    std::string File(const std::string& name) const { return (data_ / name).string(); }

    // A fresh start in the folder.
    app::SimOptions Options(double seconds) const { return FreshStart(data_, seconds); }
    // A start with the wall clock at `clockStart` (a restart some time after the last run).
    app::SimOptions Options(double seconds, engine::DateTime clockStart) const {
        app::SimOptions o = Options(seconds);
        o.host.clockStart = clockStart;
        return o;
    }

    // Plays `script` with `o` and returns the state dumped at the end into the folder's `dump`.
    nlohmann::json PlayToDump(app::SimOptions o, const std::string& script, const std::string& dump = "end.json") const {
        o.dump = data_ / dump;
        Play(o, script);
        return ReadJson(o.dump);
    }

    // A JSON file the run wrote; a relative name is in the folder.
    nlohmann::json Read(const std::filesystem::path& file) const { return ReadJson(data_ / file); }

    // A script line that dumps the state at `at` into the folder's `file`.
    std::string Dump(double at, const std::string& file) const {
        return "{\"at\":" + std::to_string(at) + ",\"do\":\"dump\",\"file\":\"" + File(file) + "\"}\n";
    }

    // A script of the source tree (a path under it) with its dump files
    // ("file": "x.json") moved into the folder.
    std::string Script(const std::filesystem::path& source) const {
        std::ifstream in(std::filesystem::path(SAURPARK_SOURCE_DIR) / source);
        std::stringstream ss;
        ss << in.rdbuf();
        return std::regex_replace(ss.str(), std::regex("(\"file\": ?\")([a-z]+\\.json)\""),
                                  "$1" + data_.string() + "/$2\"");
    }

private:
    TestDataFolder folder_;
    std::filesystem::path data_;
};

}  // namespace testsupport
