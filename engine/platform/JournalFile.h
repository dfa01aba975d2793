#pragma once
// JournalFile: a file of records appended one after another, each framed
// with its length and a checksum, so that a process killed in the middle of
// an append leaves the records before it readable and the torn one is
// recognised and ignored. Every record stands for the whole state the writer
// wants to keep (it repeats what the earlier ones said), so only the last
// complete record is ever read back.
//
// One append costs one write and one fdatasync; the file is not renamed or
// reopened. When it grows past a limit it is rewritten with the last record
// alone (beside itself and renamed into place).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JournalFile {
public:
    static constexpr uintmax_t DefaultMaxBytes = uintmax_t{4} << 20;
    // A record larger than this is taken for damage, not read.
    static constexpr uint32_t MaxRecordBytes = 64u << 20;

    explicit JournalFile(std::filesystem::path path, uintmax_t maxBytes = DefaultMaxBytes);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // The last complete record of the file, or nothing when the file is
    // missing, empty or holds no complete record. Throws FileError when the
    // file exists but cannot be read.
    static std::optional<std::string> ReadLast(const std::filesystem::path& path);
    // How many bytes after the last complete record belong to no complete
    // record (a torn append); 0 for a missing file.
    static uintmax_t TornBytes(const std::filesystem::path& path);

    // Appends one record and waits until it is on the disk. Throws FileError.
    void Append(std::string_view payload);
    // Deletes the file (the next append starts a new one). Throws FileError.
    void Clear();
    // Records appended since the file was opened or last cleared.
    int Appends() const { return appends_; }

private:
    void Open();
    void Close();
    void Rewrite(std::string_view payload);

    std::filesystem::path path_;
    uintmax_t maxBytes_;
    int fd_ = -1;
    uintmax_t size_ = 0;
    int appends_ = 0;
};

}  // namespace engine
