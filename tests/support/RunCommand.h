#pragma once
// Runs a shell command for a test and returns its exit code and output.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace testsupport {

inline std::pair<int, std::string> RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, out};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace testsupport
