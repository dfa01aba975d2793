#pragma once
// A file the user named for output (a dump, a trace). A regular file, or a
// new one, is written beside itself and renamed into place on Commit, so a
// failed or cut-short run never leaves a truncated or empty file where a good
// one was. A device or a pipe (/dev/stdout, /dev/full) cannot be replaced: it
// is written straight. Every write error throws FileError with the path and
// the system's reason; nothing fails silently.
#include <filesystem>
#include <string_view>

namespace engine {

class OutputFile {
public:
    // Throws FileError when the path is a folder or the file cannot be made.
    explicit OutputFile(std::filesystem::path path);
    // Without Commit the temporary file is removed and the target kept as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view text);
    // Closes and moves the written file into place.
    void Commit();

    const std::filesystem::path& path() const { return path_; }

    // Write and Commit in one call.
    static void WriteWhole(const std::filesystem::path& path, std::string_view text);

private:
    std::filesystem::path path_;
    std::filesystem::path temp_;  // empty when writing straight to a device
    int fd_ = -1;
};

}  // namespace engine
