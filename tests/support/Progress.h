#pragma once
// Where the running test has got to, for the watchdog (TestWatchdog.cpp) to
// print when a test runs past its time: the sim helpers note each frame's
// game time and the script line run last, the trace reader the sample it
// reads. Written on the test's thread, read on the watchdog's.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>

namespace testsupport {

class Progress {
public:
    static void Sim(double time, int line) {
        std::lock_guard lock(Mutex());
        State().what = What::Sim;
        State().time = time;
        State().line = line;
    }
    static void Trace(const std::filesystem::path& file, size_t sample, double time) {
        std::lock_guard lock(Mutex());
        auto& s = State();
        s.what = What::Trace;
        if (s.file != file) s.file = file;
        s.sample = sample;
        s.time = time;
    }
    static void Clear() {
        std::lock_guard lock(Mutex());
        State() = {};
    }
    // "a sim run at game time 12.350 s, after script line 7", or "" when no
    // helper has said anything since the test began.
    static std::string Text() {
        std::lock_guard lock(Mutex());
        const auto& s = State();
        std::ostringstream out;
        out.setf(std::ios::fixed);
        out.precision(3);
        if (s.what == What::Sim) {
            out << "a sim run at game time " << s.time << " s, "
                << (s.line > 0 ? "after script line " + std::to_string(s.line) : std::string("before the first script line"));
        } else if (s.what == What::Trace) {
            out << "reading sample " << s.sample << " (game time " << s.time << " s) of the trace " << s.file.string();
        }
        return out.str();
    }

private:
    enum class What { None, Sim, Trace };
    struct Record {
        What what = What::None;
        double time = 0.0;
        int line = 0;
        size_t sample = 0;
        std::filesystem::path file;
    };
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static Record& State() {
        static Record r;
        return r;
    }
};

}  // namespace testsupport
