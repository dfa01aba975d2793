#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/FileError.h"
#include "engine/platform/WallClock.h"

namespace engine {
namespace {

std::string Reason(int err) { return std::generic_category().message(err); }

struct stat StatOrThrow(const char* action, const Files::Path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError(action, path, Reason(errno));
    return st;
}

void RequireRegular(const char* action, const Files::Path& path) {
    struct stat st = StatOrThrow(action, path);
    if (S_ISDIR(st.st_mode)) throw FileError(action, path, "is a directory");
}

}  // namespace

bool Files::Exists(const Path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Files::Copy(const Path& from, const Path& to, bool overwrite) {
    RequireRegular("cannot copy", from);
    std::error_code ec;
    auto options = overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
    if (!overwrite && std::filesystem::exists(to, ec)) throw FileError("cannot copy to", to, "file exists");
    if (!std::filesystem::copy_file(from, to, options, ec) || ec) {
        throw FileError("cannot copy " + from.string() + " to", to, ec ? ec.message() : "copy failed");
    }
}

void Files::Move(const Path& from, const Path& to, bool overwrite) {
    RequireRegular("cannot move", from);
    std::error_code ec;
    if (!overwrite && std::filesystem::exists(to, ec)) throw FileError("cannot move to", to, "file exists");
    std::filesystem::rename(from, to, ec);
    if (ec) throw FileError("cannot move " + from.string() + " to", to, ec.message());
}

void Files::Delete(const Path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        int err = errno;
        throw FileError("cannot delete", path, err == EISDIR || err == EPERM ? "is a directory or not permitted" : Reason(err));
    }
}

DateTime Files::LastWriteTimeUtc(const Path& path) {
    struct stat st = StatOrThrow("cannot read the last-write time of", path);
    int64_t ticks = DateTime::UnixEpochTicks + static_cast<int64_t>(st.st_mtim.tv_sec) * DateTime::TicksPerSecond +
                    static_cast<int64_t>(st.st_mtim.tv_nsec) / 100;
    return DateTime(ticks, DateTimeKind::Utc);
}

DateTime Files::LastWriteTime(const Path& path) { return LastWriteTimeUtc(path).ToLocalTime(); }

std::ifstream Files::OpenRead(const Path& path) {
    RequireRegular("cannot open for reading", path);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("cannot open for reading", path, errno ? Reason(errno) : "open failed");
    return in;
}

std::ofstream Files::CreateWrite(const Path& path) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError("cannot open for writing", path, errno ? Reason(errno) : "open failed");
    return out;
}

std::string Files::ReadAll(const Path& path) {
    std::ifstream in = OpenRead(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileError("cannot read", path, "read error");
    return content;
}

void Files::WriteAtomically(const Path& path, std::string_view content) {
    Path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError("cannot open for writing", temp, Reason(errno));
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            throw FileError("cannot write", temp, Reason(err));
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    int syncErr = ::fsync(fd) != 0 ? errno : 0;
    int closeErr = ::close(fd) != 0 ? errno : 0;
    if (syncErr || closeErr) {
        ::unlink(temp.c_str());
        throw FileError("cannot write", temp, Reason(syncErr ? syncErr : closeErr));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw FileError("cannot replace", path, Reason(err));
    }
}

Files::Path Files::MoveAside(const Path& path) {
    DateTime now = WallClock::UtcNow();
    std::string stamp = fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", now.Year(), now.Month(), now.Day(), now.Hour(),
                                    now.Minute(), now.Second());
    Path aside = path;
    aside += ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = path;
        aside += fmt::format(".corrupt-{}-{}", stamp, n);
    }
    std::filesystem::rename(path, aside, ec);
    if (ec) throw FileError("cannot move aside", path, ec.message());
    return aside;
}

}  // namespace engine
