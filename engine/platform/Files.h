#pragma once
// File operations on the data folder's files (any path works). Every failure
// throws FileError with the path and the system's reason.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace engine {

class Files {
public:
    using Path = std::filesystem::path;

    // Files read whole are refused beyond this size: a data-folder file is
    // kilobytes, and a huge one is damage, not something to load into memory.
    static constexpr uintmax_t DefaultMaxReadBytes = uintmax_t{256} << 20;

    // True for an existing regular file (false for folders).
    static bool Exists(const Path& path);
    // True when anything is at the path: a file, a folder, a device, even a
    // link that leads nowhere.
    static bool Present(const Path& path);
    // What is at an existing path that is not a regular file ("a directory",
    // "a character device", "a link that leads nowhere", ...); empty for a
    // regular file or nothing at all.
    static std::string NonFileKind(const Path& path);
    // Fails when the destination exists and overwrite is false.
    static void Copy(const Path& from, const Path& to, bool overwrite);
    // A rename; fails when the destination exists unless overwrite is true.
    static void Move(const Path& from, const Path& to, bool overwrite = false);
    // Deleting a file that does not exist is not an error.
    static void Delete(const Path& path);
    static DateTime LastWriteTimeUtc(const Path& path);
    static DateTime LastWriteTime(const Path& path);  // local time

    static std::ifstream OpenRead(const Path& path);
    // Creates the file or truncates it.
    static std::ofstream CreateWrite(const Path& path);

    // Refuses anything that is not a regular file (a folder, a device, a pipe)
    // and files larger than maxBytes.
    static std::string ReadAll(const Path& path, uintmax_t maxBytes = DefaultMaxReadBytes);
    // Writes a temporary file beside `path`, flushes it to disk and renames it
    // over `path`: readers see the old content or the new, never a mix.
    static void WriteAtomically(const Path& path, std::string_view content);
    // Renames a file that cannot be used to "<name>.<label>-<UTC time>" beside
    // it (kept for the player or a developer to look at) and returns the new
    // path. Works for anything at the path, folders and links included.
    static Path MoveAside(const Path& path, std::string_view label = "corrupt");
    // The free name MoveAside(path, label) would use.
    static Path AsideName(const Path& path, std::string_view label = "corrupt");
};

}  // namespace engine
