#include "DevToolsPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/JsonRead.h"

extern char** environ;

namespace testsupport {
std::string DevToolsPipe::Base64Decode(const std::string& in) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    int bits = 0, buffered = 0;
    for (char c : in) {
        const int v = value(c);
        if (v < 0) continue;  // padding and line breaks
        buffered = (buffered << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffered >> bits) & 0xff));
        }
    }
    return out;
}

DevToolsPipe::DevToolsPipe(const std::filesystem::path& browser, const std::filesystem::path& profileDir,
                           const std::vector<std::string>& extraArgs) {
    int commands[2], answers[2];
    if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("devtools: no pipe: ") + std::strerror(errno));
    std::vector<std::string> args = {browser.string(), "--headless", "--remote-debugging-pipe",
                                     "--user-data-dir=" + profileDir.string(), "--no-first-run",
                                     "--no-default-browser-check", "--disable-extensions"};
    // Root has no sandbox to enter.
    if (::geteuid() == 0) args.push_back("--no-sandbox");
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.push_back("about:blank");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
    posix_spawn_file_actions_adddup2(&actions, answers[1], 4);
    // The browser's chatter goes nowhere; the page's console is read over the protocol.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(commands[0]);
    ::close(answers[1]);
    toBrowser_ = commands[1];
    fromBrowser_ = answers[0];
    if (rc != 0) throw std::runtime_error("devtools: cannot start " + browser.string() + ": " + std::strerror(rc));

    const nlohmann::json target = Send("Target.createTarget", {{"url", "about:blank"}});
    const nlohmann::json attached =
        Send("Target.attachToTarget", {{"targetId", At(target, "targetId")}, {"flatten", true}});
    session_ = At(attached, "sessionId").get<std::string>();
    Send("Runtime.enable");
    Send("Page.enable");
}

DevToolsPipe::~DevToolsPipe() {
    if (toBrowser_ >= 0) {
        try {
            Send("Browser.close", nlohmann::json::object(), std::chrono::seconds(10));
        } catch (const std::exception&) {
            ::kill(pid_, SIGKILL);
        }
        ::close(toBrowser_);
    }
    if (fromBrowser_ >= 0) ::close(fromBrowser_);
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

void DevToolsPipe::Note(const nlohmann::json& event) {
    const std::string method = event.value("method", "");
    if (method == "Runtime.consoleAPICalled") {
        std::string line;
        for (const auto& arg : At(event, "params/args"))
            line += (line.empty() ? "" : " ") + (arg.contains("value") ? arg.at("value").dump() : arg.value("description", "?"));
        console_.push_back(line);
    } else if (method == "Runtime.exceptionThrown") {
        console_.push_back("exception: " + At(event, "params/exceptionDetails").dump());
    }
}

nlohmann::json DevToolsPipe::Read(std::chrono::steady_clock::time_point deadline) {
    while (true) {
        if (const size_t end = buffer_.find('\0'); end != std::string::npos) {
            nlohmann::json message = nlohmann::json::parse(buffer_.substr(0, end));
            buffer_.erase(0, end + 1);
            return message;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("devtools: the browser did not answer in time");
        pollfd p{fromBrowser_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[65536];
        const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
        if (n <= 0) throw std::runtime_error("devtools: the browser closed its pipe");
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

nlohmann::json DevToolsPipe::Send(const std::string& method, const nlohmann::json& params, std::chrono::milliseconds timeout) {
    const int id = nextId_++;
    nlohmann::json command = {{"id", id}, {"method", method}, {"params", params}};
    if (!session_.empty() && method.rfind("Target.", 0) != 0 && method.rfind("Browser.", 0) != 0)
        command["sessionId"] = session_;
    std::string text = command.dump();
    text.push_back('\0');
    for (size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::write(toBrowser_, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("devtools: " + method + ": cannot write to the browser");
        sent += static_cast<size_t>(n);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        nlohmann::json message = Read(deadline);
        if (message.value("id", -1) != id) {
            Note(message);
            continue;
        }
        if (message.contains("error")) throw std::runtime_error("devtools: " + method + ": " + message.at("error").dump());
        return message.value("result", nlohmann::json::object());
    }
}

nlohmann::json DevToolsPipe::Evaluate(const std::string& expression) {
    const nlohmann::json r =
        Send("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
    if (r.contains("exceptionDetails"))
        throw std::runtime_error("devtools: " + expression + ": " + r.at("exceptionDetails").dump());
    const nlohmann::json& result = At(r, "result");
    return result.contains("value") ? result.at("value") : nlohmann::json();
}

std::string DevToolsPipe::Screenshot() {
    return Base64Decode(At(Send("Page.captureScreenshot", {{"format", "png"}}), "data").get<std::string>());
}

}  // namespace testsupport
