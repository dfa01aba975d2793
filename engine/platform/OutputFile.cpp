/*
 * Writes text to a temporary file that Commit renames over the target, or straight to a device or
 * pipe. An open fd_ means not yet committed: Commit clears it, after which Write and Commit throw
 * and the destructor has nothing left to undo.
 */
#include "engine/platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/platform/FileError.h"

namespace engine {
namespace {

std::string Reason(int err) { return std::generic_category().message(err); }

}  // namespace

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw FileError("cannot write", path_, "is a directory");
    const bool device = ::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    if (device) {
        // Neither O_CREAT nor O_TRUNC: the device exists and is used as it is.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw FileError("cannot open for writing", path_, Reason(errno));
        return;
    }
    // Beside the target, so the rename stays within one folder: dump.json is written as
    // dump.json.tmp.
    temp_ = path_;
    temp_ += ".tmp";
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw FileError("cannot open for writing", temp_, Reason(errno));
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (fd_ >= 0 && !temp_.empty()) ::unlink(temp_.c_str());
}

void OutputFile::Write(std::string_view text) {
    if (fd_ < 0) throw FileError("cannot write", path_, "already closed");
    // The system may take only part: if 4 of 10 bytes go out, the loop sends the other 6.
    while (!text.empty()) {
        ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("cannot write", path_, Reason(errno));
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void OutputFile::Commit() {
    if (fd_ < 0) throw FileError("cannot write", path_, "already closed");
    int fd = fd_;
    // Cleared before anything can throw, so the destructor cannot close the descriptor twice; the
    // failure paths below therefore remove the temporary file themselves.
    fd_ = -1;
    // Errors held back by the system (a full disk on a network share) show at close.
    if (::close(fd) != 0) {
        int err = errno;
        if (!temp_.empty()) ::unlink(temp_.c_str());
        throw FileError("cannot write", path_, Reason(err));
    }
    if (temp_.empty()) return;
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        int err = errno;
        ::unlink(temp_.c_str());
        throw FileError("cannot replace", path_, Reason(err));
    }
}

void OutputFile::WriteWhole(const std::filesystem::path& path, std::string_view text) {
    OutputFile out(path);
    out.Write(text);
    out.Commit();
}

}  // namespace engine
