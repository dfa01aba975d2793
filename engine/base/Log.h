#pragma once
// Logging: info, warning and error lines with exact texts. Tests capture them
// with a LogCapture; while a capture is alive lines go to it as well as stderr.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::string context;  // name of the context object, if any
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // Lines at or above this level are echoed to stderr (Info by default;
    // SAURPARK_LOG=quiet|error|warning|info overrides at start).
    static void SetEchoLevel(LogLevel level);
    static void SetEcho(bool on);

    // Every error line written since start (or since ClearErrors), for dumps.
    static std::vector<LogLine> Errors();
    static void ClearErrors();

    // A sink receives every line (used by captures and the headless driver).
    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it is alive. Thread safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;  // exact line text, any level
    bool ContainsError(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sink_;
};

}  // namespace engine
