#include "engine/platform/JournalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FileError.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr char Magic[4] = {'S', 'P', 'J', 'R'};
constexpr size_t HeaderBytes = 12;  // magic, length, checksum

std::string Reason(int err) { return std::generic_category().message(err); }

uint32_t Crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t GetU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + static_cast<size_t>(i)])) << (8 * i);
    return v;
}

std::string Frame(std::string_view payload) {
    std::string out;
    out.reserve(HeaderBytes + payload.size());
    out.append(Magic, sizeof Magic);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    PutU32(out, Crc32(payload));
    out.append(payload);
    return out;
}

// The records of a file's bytes: where the last complete one starts and ends.
struct Scan {
    std::optional<std::pair<size_t, size_t>> last;  // payload offset and length
    size_t end = 0;                                  // just past the last complete record
};

Scan ScanRecords(std::string_view bytes) {
    Scan s;
    size_t at = 0;
    while (bytes.size() - at >= HeaderBytes) {
        if (std::memcmp(bytes.data() + at, Magic, sizeof Magic) != 0) break;
        const uint32_t length = GetU32(bytes, at + 4);
        const uint32_t crc = GetU32(bytes, at + 8);
        if (length > JournalFile::MaxRecordBytes || length > bytes.size() - at - HeaderBytes) break;
        std::string_view payload = bytes.substr(at + HeaderBytes, length);
        if (Crc32(payload) != crc) break;
        s.last = std::make_pair(at + HeaderBytes, static_cast<size_t>(length));
        at += HeaderBytes + length;
        s.end = at;
    }
    return s;
}

void WriteAll(int fd, std::string_view data, const std::filesystem::path& path) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("cannot write", path, Reason(errno));
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
}

// The folder's entry for a renamed file reaches the disk only with the folder.
void SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

JournalFile::JournalFile(std::filesystem::path path, uintmax_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

JournalFile::~JournalFile() { Close(); }

std::optional<std::string> JournalFile::ReadLast(const std::filesystem::path& path) {
    if (!Files::Present(path)) return std::nullopt;
    std::string bytes = Files::ReadAll(path, MaxRecordBytes + uintmax_t{DefaultMaxBytes} * 2);
    Scan s = ScanRecords(bytes);
    if (!s.last) return std::nullopt;
    return bytes.substr(s.last->first, s.last->second);
}

uintmax_t JournalFile::TornBytes(const std::filesystem::path& path) {
    if (!Files::Present(path)) return 0;
    std::string bytes = Files::ReadAll(path, MaxRecordBytes + uintmax_t{DefaultMaxBytes} * 2);
    return bytes.size() - ScanRecords(bytes).end;
}

void JournalFile::Open() {
    if (fd_ >= 0) return;
    // A torn record at the end (the writer was killed mid-append) is cut off,
    // or the records appended after it could never be read.
    uintmax_t keep = 0;
    if (Files::Present(path_)) {
        std::string bytes = Files::ReadAll(path_, MaxRecordBytes + uintmax_t{DefaultMaxBytes} * 2);
        keep = ScanRecords(bytes).end;
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw FileError("cannot open for writing", path_, Reason(errno));
    if (::ftruncate(fd_, static_cast<off_t>(keep)) != 0 || ::lseek(fd_, static_cast<off_t>(keep), SEEK_SET) < 0) {
        int err = errno;
        Close();
        throw FileError("cannot write", path_, Reason(err));
    }
    size_ = keep;
}

void JournalFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void JournalFile::Append(std::string_view payload) {
    if (payload.size() > MaxRecordBytes) throw FileError("cannot write", path_, "a record larger than a journal holds");
    Open();
    const std::string framed = Frame(payload);
    if (size_ + framed.size() > maxBytes_ && size_ > 0) {
        Rewrite(payload);
        ++appends_;
        return;
    }
    try {
        WriteAll(fd_, framed, path_);
    } catch (...) {
        // What was half written is cut off at the next open.
        Close();
        throw;
    }
    if (::fdatasync(fd_) != 0) {
        int err = errno;
        Close();
        throw FileError("cannot write", path_, Reason(err));
    }
    size_ += framed.size();
    ++appends_;
    DataFolder::NoteDurableWrite();
}

// The last record alone, beside the file and renamed over it: a kill leaves
// the old file (whose last record is the previous state) or the new one.
void JournalFile::Rewrite(std::string_view payload) {
    Close();
    const std::string framed = Frame(payload);
    Files::WriteAtomically(path_, framed);
    SyncFolder(path_);
    Open();
}

void JournalFile::Clear() {
    Close();
    if (::unlink(path_.c_str()) != 0) {
        if (errno != ENOENT) throw FileError("cannot delete", path_, Reason(errno));
    } else {
        SyncFolder(path_);
    }
    size_ = 0;
    appends_ = 0;
}

}  // namespace engine
