#pragma once
// File operations on the data folder's files (any path works). Every failure
// throws FileError with the path and the system's reason.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace engine {

class Files {
public:
    using Path = std::filesystem::path;

    // True for an existing regular file (false for folders).
    static bool Exists(const Path& path);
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

    static std::string ReadAll(const Path& path);
    // Writes a temporary file beside `path`, flushes it to disk and renames it
    // over `path`: readers see the old content or the new, never a mix.
    static void WriteAtomically(const Path& path, std::string_view content);
    // Renames a file that cannot be used to "<name>.corrupt-<UTC time>" beside
    // it (kept for the player or a developer to look at) and returns the new path.
    static Path MoveAside(const Path& path);
};

}  // namespace engine
