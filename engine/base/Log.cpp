/*
 * Turns each message into a LogLine, keeps the errors for later, echoes to stderr and hands the
 * line to the registered sinks. Info, Warning and Error all go through Write, which shares one
 * LogState with the setters under that state's mutex; the namer for context objects sits apart in
 * an atomic. LogCapture is itself a sink: it registers in its constructor, gathers lines under its
 * own mutex and unregisters in its destructor.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <map>

#include "engine/base/ObjectName.h"

namespace engine {
namespace {

// Null until SetObjectNamer is called; until then a line with a context object is written with an
// empty context.
std::atomic<ObjectNamer> objectNamer{nullptr};

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    std::vector<LogLine> errors;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;

    // Runs once, on the first use of State(), so later changes to the environment have no effect.
    // Any other value, "info" included, leaves the defaults above. These settings govern the echo
    // alone: sinks and the error list still get their lines.
    LogState() {
        if (const char* env = std::getenv("SAURPARK_LOG")) {
            if (std::strcmp(env, "quiet") == 0) echo = false;
            else if (std::strcmp(env, "error") == 0) echoLevel = LogLevel::Error;
            else if (std::strcmp(env, "warning") == 0) echoLevel = LogLevel::Warning;
        }
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}

}  // namespace

void SetObjectNamer(ObjectNamer namer) { objectNamer.store(namer, std::memory_order_release); }

void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    ObjectNamer namer = objectNamer.load(std::memory_order_acquire);
    // The namer runs before the mutex is taken, so foreign code is not called while the log is
    // locked.
    LogLine line{level, std::string(text), context && namer ? namer(context) : std::string()};
    std::vector<Sink> sinks;
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (level == LogLevel::Error) s.errors.push_back(line);
        if (s.echo && level >= s.echoLevel) {
            if (line.context.empty())
                std::fprintf(stderr, "[%s] %s\n", Prefix(level), line.text.c_str());
            else
                std::fprintf(stderr, "[%s] %s (%s)\n", Prefix(level), line.text.c_str(), line.context.c_str());
        }
        // Sinks are copied under the lock and called after it is released. A sink that logs, or
        // adds or removes a sink, would otherwise lock this non-recursive mutex a second time on
        // the same thread.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(line);
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().echoLevel = level;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(State().mutex);
    State().echo = on;
}

std::vector<LogLine> Log::Errors() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

void Log::ClearErrors() {
    std::lock_guard lock(State().mutex);
    State().errors.clear();
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a sink added later.
    int id = State().nextSink++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    sink_ = Log::AddSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsError(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == LogLevel::Error && l.text == text) return true;
    return false;
}

size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
