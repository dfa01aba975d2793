#pragma once
// DevToolsPipe: a headless Chromium driven over its DevTools protocol on a
// pipe (--remote-debugging-pipe: commands on the browser's fd 3, answers and
// events on its fd 4, each a JSON text ended by a NUL byte). One page is
// opened and every command goes to it. A command that gets no answer within
// its time, or an error answer, throws std::runtime_error naming the method.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class DevToolsPipe {
public:
    // Starts the browser with a fresh profile in profileDir and opens a page.
    DevToolsPipe(const std::filesystem::path& browser, const std::filesystem::path& profileDir,
                 const std::vector<std::string>& extraArgs);
    ~DevToolsPipe();
    DevToolsPipe(const DevToolsPipe&) = delete;
    DevToolsPipe& operator=(const DevToolsPipe&) = delete;

    // The command's result object.
    nlohmann::json Send(const std::string& method, const nlohmann::json& params = nlohmann::json::object(),
                        std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // A JavaScript expression's value in the page (awaited when it is a promise).
    nlohmann::json Evaluate(const std::string& expression);
    // The page's picture as PNG bytes.
    std::string Screenshot();
    static std::string Base64Decode(const std::string& text);
    // What the page printed to its console so far, one line each.
    const std::vector<std::string>& console() const { return console_; }

private:
    nlohmann::json Read(std::chrono::steady_clock::time_point deadline);
    void Note(const nlohmann::json& event);

    pid_t pid_ = -1;
    int toBrowser_ = -1, fromBrowser_ = -1;
    std::string buffer_;
    int nextId_ = 1;
    std::string session_;
    std::vector<std::string> console_;
};

}  // namespace testsupport
