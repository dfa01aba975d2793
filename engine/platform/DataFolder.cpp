#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/platform/FileError.h"

namespace engine {
namespace {

std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

struct FolderState {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::atomic<uint64_t> durableWrites{0};

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::string& explicitDir) {
    if (!explicitDir.empty()) return std::filesystem::path(explicitDir);
    if (auto dir = Env("SAURPARK_DATA_DIR")) return std::filesystem::path(*dir);
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "saurpark";
    }
    std::optional<std::string> home = Env("HOME");
    if (!home) {
        // The account database is the last resort when HOME is unset; the assignment copies the
        // text out of getpwuid's shared buffer.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
    if (!home) {
        throw std::runtime_error(
            "no data folder: pass --data-dir or set SAURPARK_DATA_DIR, XDG_DATA_HOME or HOME");
    }
    return std::filesystem::path(*home) / ".local" / "share" / "saurpark";
}

std::filesystem::path DataFolder::Path() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // If Resolve throws, the folder stays unset and the next call tries again. Once set, later
    // changes to the variables go unnoticed.
    if (!s.folder) s.folder = Resolve();
    return *s.folder;
}

void DataFolder::Set(std::filesystem::path folder) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (folder.empty()) s.folder.reset();
    else s.folder = std::move(folder);
}

std::filesystem::path DataFolder::File(std::string_view name) { return Path() / std::filesystem::path(name); }

std::filesystem::path DataFolder::Ensure() {
    std::filesystem::path folder = Path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw FileError("cannot create the data folder", folder, ec.message());
    // An already existing folder is no error above, so this confirms that the path really leads to
    // a directory.
    if (!std::filesystem::is_directory(folder, ec)) {
        throw FileError("cannot use the data folder", folder, "not a directory");
    }
    return folder;
}

void DataFolder::NoteDurableWrite() { durableWrites.fetch_add(1, std::memory_order_relaxed); }
uint64_t DataFolder::DurableWrites() { return durableWrites.load(std::memory_order_relaxed); }

}  // namespace engine
