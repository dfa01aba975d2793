#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FileError.h"
#include "engine/platform/WallClock.h"

namespace engine {
namespace {

std::string Reason(int err) { return std::generic_category().message(err); }

// Follows links, so the result describes the target.
struct stat StatOrThrow(const char* action, const Files::Path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Saved at once because the lstat below may overwrite errno. If lstat succeeds after
        // ENOENT, the link itself exists and only its target is missing.
        int err = errno;
        // A link that is there but leads nowhere is worth saying so.
        if (struct stat link {}; (err == ENOENT || err == ELOOP) && ::lstat(path.c_str(), &link) == 0)
            throw FileError(action, path, err == ELOOP ? "is a loop of links" : "is a link that leads nowhere");
        throw FileError(action, path, Reason(err));
    }
    return st;
}

// Expects a mode that is not a regular file, because the last line is the fallback for whatever
// the tests above do not match.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct stat RequireRegular(const char* action, const Files::Path& path) {
    struct stat st = StatOrThrow(action, path);
    if (S_ISDIR(st.st_mode)) throw FileError(action, path, "is a directory");
    if (!S_ISREG(st.st_mode)) throw FileError(action, path, std::string("is not a regular file but ") + KindOf(st.st_mode));
    return st;
}

}  // namespace

// A link to a regular file counts as existing. A failed stat gives false whatever the cause, so a
// path that may not be searched looks the same as a missing one.
bool Files::Exists(const Path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::Present(const Path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

namespace {
// Why a destination that must not be replaced blocks a copy or a move.
std::string InTheWay(const Files::Path& to) {
    std::string kind = Files::NonFileKind(to);
    return kind.empty() ? "file exists" : kind + " is in the way";
}
}  // namespace

std::string Files::NonFileKind(const Path& path) {
    struct stat st {};
    // Looks at the link itself first: a plain stat would fail the same way for a dangling link and
    // for an empty path, and only the first has something to report.
    if (::lstat(path.c_str(), &st) != 0) return "";
    if (!S_ISLNK(st.st_mode)) return S_ISREG(st.st_mode) ? "" : KindOf(st.st_mode);
    if (::stat(path.c_str(), &st) != 0) return errno == ELOOP ? "a loop of links" : "a link that leads nowhere";
    return S_ISREG(st.st_mode) ? "" : KindOf(st.st_mode);
}

void Files::Copy(const Path& from, const Path& to, bool overwrite) {
    RequireRegular("cannot copy", from);
    std::error_code ec;
    auto options = overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
    // Checked ahead of copy_file so that the message can say what is in the way, such as a
    // directory.
    if (!overwrite && Present(to)) throw FileError("cannot copy to", to, InTheWay(to));
    // copy_file can return false as well as set ec, so both are tested and a false without a code
    // gets its own text.
    if (!std::filesystem::copy_file(from, to, options, ec) || ec) {
        throw FileError("cannot copy " + from.string() + " to", to, ec ? ec.message() : "copy failed");
    }
}

void Files::Move(const Path& from, const Path& to, bool overwrite) {
    RequireRegular("cannot move", from);
    std::error_code ec;
    // This check alone enforces overwrite being false, because rename silently replaces an
    // existing file.
    if (!overwrite && Present(to)) throw FileError("cannot move to", to, InTheWay(to));
    // When from is a link, the check above looked at its target but the rename moves the link
    // itself. A move to another file system is reported as an error; there is no fallback to
    // copying.
    std::filesystem::rename(from, to, ec);
    if (ec) throw FileError("cannot move " + from.string() + " to", to, ec.message());
}

void Files::Delete(const Path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        int err = errno;
        // Systems differ in what unlink reports for a directory, EISDIR or EPERM, and EPERM can
        // also mean a refusal, so the message names both.
        throw FileError("cannot delete", path, err == EISDIR || err == EPERM ? "is a directory or not permitted" : Reason(err));
    }
}

DateTime Files::LastWriteTimeUtc(const Path& path) {
    struct stat st = StatOrThrow("cannot read the last-write time of", path);
    // A tick is 100 nanoseconds, so the nanosecond part is divided by 100 and rounded down: 1999
    // ns adds 19 ticks.
    int64_t ticks = DateTime::UnixEpochTicks + static_cast<int64_t>(st.st_mtim.tv_sec) * DateTime::TicksPerSecond +
                    static_cast<int64_t>(st.st_mtim.tv_nsec) / 100;
    return DateTime(ticks, DateTimeKind::Utc);
}

DateTime Files::LastWriteTime(const Path& path) { return LastWriteTimeUtc(path).ToLocalTime(); }

std::ifstream Files::OpenRead(const Path& path) {
    RequireRegular("cannot open for reading", path);
    // Streams do not promise to set errno, so it is cleared first. Otherwise a value left by an
    // earlier call could be given as the reason.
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

std::string Files::ReadAll(const Path& path, uintmax_t maxBytes) {
    struct stat st = RequireRegular("cannot read", path);
    auto tooLarge = [&](uintmax_t size) {
        return FileError("cannot read", path,
                         fmt::format("too large ({} bytes; at most {} are read)", size, maxBytes));
    };
    // Refuses on the reported size before any memory is reserved. A size equal to maxBytes is
    // still accepted.
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) throw tooLarge(static_cast<uintmax_t>(st.st_size));
    std::ifstream in = OpenRead(path);
    std::string content;
    content.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    // Read in pieces and keep counting: a file still growing under us must
    // not take the reader past its bound either.
    while (in) {
        // The last read usually comes up short and ends the loop by setting the end and fail
        // flags, yet gcount still counts its bytes. They must be appended before the state is
        // tested again.
        in.read(buffer, sizeof buffer);
        content.append(buffer, static_cast<size_t>(in.gcount()));
        if (content.size() > maxBytes) throw tooLarge(content.size());
    }
    // Reaching the end also sets the fail flag, so only bad() tells a real read error from a
    // normal finish.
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
    DataFolder::NoteDurableWrite();
}

// For example, "a.json" at midnight UTC on 1 January 2026 gives "a.json.corrupt-20260101T000000Z".
// If that is taken, "-2" is added, then "-3" and so on. Present is used so that a dangling link
// also counts as taken.
Files::Path Files::AsideName(const Path& path, std::string_view label) {
    DateTime now = WallClock::UtcNow();
    std::string stamp = fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", now.Year(), now.Month(), now.Day(), now.Hour(),
                                    now.Minute(), now.Second());
    Path aside = path;
    aside += fmt::format(".{}-{}", label, stamp);
    for (int n = 2; Present(aside); ++n) {
        aside = path;
        aside += fmt::format(".{}-{}-{}", label, stamp, n);
    }
    return aside;
}

Files::Path Files::MoveAside(const Path& path, std::string_view label) {
    Path aside = AsideName(path, label);
    // A plain rename moves a folder or a link itself, never what a link points to.
    if (::rename(path.c_str(), aside.c_str()) != 0) throw FileError("cannot move aside", path, Reason(errno));
    return aside;
}

}  // namespace engine
