#pragma once
// A failed file operation: what was tried, on which path, and the system's reason.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class FileError : public std::runtime_error {
public:
    FileError(const std::string& action, const std::filesystem::path& path, const std::string& reason)
        : std::runtime_error(action + " " + path.string() + ": " + reason), path_(path), reason_(reason) {}

    const std::filesystem::path& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
};

}  // namespace engine
