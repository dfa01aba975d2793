#pragma once
// The preference store kept in an SQLite file. The whole file is read into
// memory when it is opened; Save() writes the pending changes in one
// transaction, so a crash or kill during a save leaves the file as the last
// completed save left it.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"

struct sqlite3;

namespace engine {

// The preference file cannot be opened or read.
class PreferenceFileError : public std::runtime_error {
public:
    PreferenceFileError(const std::filesystem::path& path, const std::string& reason)
        : std::runtime_error("preference file " + path.string() + ": " + reason), path_(path), reason_(reason) {}
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
};

class SqlitePreferenceStore final : public PreferenceStore {
public:
    struct Contents {
        std::map<std::string, Value> values;
        std::vector<std::string> problems;  // rows that were skipped, one line each
        std::map<std::string, Unreadable> unreadable;  // those rows as they are in the file
    };

    // For the game: opens or creates the file. A file that cannot be read is
    // reported with an error line naming it, moved aside (kept under a
    // ".corrupt-<time>" name) and replaced by an empty store. When it cannot
    // even be moved, the store runs in memory and never writes over it.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);
    // For tools: reads the file without changing it; throws PreferenceFileError.
    static Contents ReadFile(const std::filesystem::path& file);

    ~SqlitePreferenceStore() override;

    const std::filesystem::path& File() const { return file_; }
    bool Writable() const { return db_ != nullptr; }

protected:
    bool Flush(const Changes& changes) override;

private:
    SqlitePreferenceStore(std::filesystem::path file, sqlite3* db, std::map<std::string, Value> values,
                          std::map<std::string, Unreadable> unreadable = {});

    std::filesystem::path file_;
    sqlite3* db_;
};

}  // namespace engine
