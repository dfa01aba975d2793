#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileError.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

// Shared by both texts below so they cannot drift apart. CheckLayout compares against this
// wording, so editing it makes existing files count as foreign. The value column has no declared
// type, so SQLite stores integers, floats and text as they are bound, without converting them.
constexpr const char* Columns =
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value NOT NULL)";
const std::string Schema = std::string("CREATE TABLE IF NOT EXISTS preferences (") + Columns;
// The table's text as SQLite keeps it once made (without "IF NOT EXISTS").
const std::string StoredSchema = std::string("CREATE TABLE preferences (") + Columns;

// The handle's own message says more than the general text for rc, but there is no handle when
// SQLite could not allocate one.
std::string Message(sqlite3* db, int rc) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Owns a prepared statement. If preparing fails, stmt stays null, so nothing leaks although the
// destructor does not run.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) throw std::runtime_error(Message(db, rc));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // Copied before the free, because SQLite allocated the message and the exception outlives
        // it.
        std::string text = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw std::runtime_error(text);
    }
}

// Closes the handle on every exit until Release gives it away. SQLite can return a handle even
// when opening failed, and that one must be closed too.
struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db) sqlite3_close_v2(db);
    }
    sqlite3* Release() { return std::exchange(db, nullptr); }
};

// Throws std::runtime_error with SQLite's verdict when the file is damaged.
void CheckIntegrity(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check");
    int rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) throw std::runtime_error(Message(db, rc));
    // A sound file gives the single row "ok"; otherwise the first row already describes a problem,
    // and that one is enough to reject the file.
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    if (verdict != "ok") {
        for (char& c : verdict) c = c == '\n' ? ' ' : c;
        throw std::runtime_error("integrity check failed: " + verdict);
    }
}

// The file must hold the game's table and nothing else. A file of another
// layout (an extra NOT NULL column, a view in the table's place, a trigger,
// someone else's tables) may well read, but every save into it would fail, so
// it counts as damaged. Returns false for an empty database (a new file);
// throws std::runtime_error naming what is foreign.
bool CheckLayout(sqlite3* db) {
    // The table's text with its spacing evened out: one space between words,
    // none beside brackets and commas.
    auto normal = [](std::string_view sql) {
        std::string out;
        for (char c : sql) {
            bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            if (space) {
                if (!out.empty() && out.back() != ' ') out += ' ';
                continue;
            }
            if ((c == '(' || c == ')' || c == ',') && !out.empty() && out.back() == ' ') out.pop_back();
            // Drops a space that followed a bracket or comma, which shows only when the next
            // character arrives. Thus "preferences ( key TEXT, type" becomes "preferences(key
            // TEXT,type".
            if (!out.empty() && out.back() == ' ' && out.size() >= 2 &&
                (out[out.size() - 2] == '(' || out[out.size() - 2] == ','))
                out.pop_back();
            out += c;
        }
        return out;
    };
    // The comparison is 0 for the name preferences and 1 for others, so that object comes first
    // and a wrong one is reported ahead of foreign objects.
    Statement objects(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name <> 'preferences'");
    bool any = false, table = false;
    int rc;
    while ((rc = sqlite3_step(objects.stmt)) == SQLITE_ROW) {
        any = true;
        auto column = [&](int i) {
            // The sql column is NULL for the index SQLite makes itself; it becomes an empty string
            // here.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(objects.stmt, i));
            return std::string(text ? text : "");
        };
        std::string type = column(0), name = column(1), sql = column(2);
        if (type == "table" && name == "preferences" && normal(sql) == normal(StoredSchema)) {
            table = true;
        } else if (type == "index" && name == "sqlite_autoindex_preferences_1") {
            // the primary key's own index
        } else if (name == "preferences") {
            throw std::runtime_error(
                fmt::format("not the game's layout: \"preferences\" is a {} unlike the game's table", type));
        } else {
            throw std::runtime_error(fmt::format("not the game's layout: a foreign {} \"{}\"", type, name));
        }
    }
    // The loop also ends on an error, and a list cut short must not pass for a complete one.
    if (rc != SQLITE_DONE) throw std::runtime_error(Message(db, rc));
    if (any && !table) throw std::runtime_error("not the game's layout: no preferences table");
    return any;
}

// Opens and reads the whole file; throws std::runtime_error with SQLite's reason.
SqlitePreferenceStore::Contents Load(sqlite3* db) {
    CheckIntegrity(db);
    if (!CheckLayout(db)) return {};  // an empty database holds no preferences yet
    SqlitePreferenceStore::Contents contents;
    Statement rows(db, "SELECT key, type, value FROM preferences");
    int rc;
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 0));
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 1));
        std::string key = keyText ? keyText : "";
        std::string type = typeText ? typeText : "";
        int column = sqlite3_column_type(rows.stmt, 2);
        if (type == "int" && column == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(rows.stmt, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                contents.values[key] = static_cast<int32_t>(v);
                continue;
            }
        } else if (type == "float" && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
            contents.values[key] = static_cast<float>(sqlite3_column_double(rows.stmt, 2));
            continue;
        } else if (type == "float" && column == SQLITE_TEXT &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 2))) == "nan") {
            contents.values[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == "string" && column == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 2));
            contents.values[key] = std::string(text, static_cast<size_t>(sqlite3_column_bytes(rows.stmt, 2)));
            continue;
        }
        contents.problems.push_back(fmt::format("key \"{}\": a value that is not of its type \"{}\"", key, type));
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 2));
        contents.unreadable[key] = {type, raw ? std::string(raw, static_cast<size_t>(sqlite3_column_bytes(rows.stmt, 2))) : ""};
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(Message(db, rc));
    return contents;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, sqlite3* db,
                                             std::map<std::string, Value> values,
                                             std::map<std::string, Unreadable> unreadable)
    : PreferenceStore(std::move(values), std::move(unreadable)), file_(std::move(file)), db_(db) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (db_) sqlite3_close_v2(db_);
}

SqlitePreferenceStore::Contents SqlitePreferenceStore::ReadFile(const std::filesystem::path& file) {
    if (!Files::Present(file)) throw PreferenceFileError(file, "no such file");
    if (std::string kind = Files::NonFileKind(file); !kind.empty())
        throw PreferenceFileError(file, "is " + kind + ", not a preference file");
    // Declared outside the try block so that the catch can still ask the handle for its extended
    // error code.
    Db db;
    int rc = sqlite3_open_v2(file.c_str(), &db.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) throw PreferenceFileError(file, Message(db.db, rc));
    try {
        return Load(db.db);
    } catch (const std::runtime_error& e) {
        // A journal beside the file must be played back or cleared before the
        // file reads true, and a reader that changes nothing cannot do that.
        if (sqlite3_extended_errcode(db.db) == SQLITE_READONLY_ROLLBACK) {
            std::filesystem::path journal = file;
            journal += "-journal";
            throw PreferenceFileError(file, "the journal beside it, " + journal.string() +
                                                ", must be settled before the file can be read (the game does so "
                                                "when it next opens the file)");
        }
        throw PreferenceFileError(file, e.what());
    }
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file) {
    auto attempt = [&file](std::string& reason) -> std::unique_ptr<SqlitePreferenceStore> {
        Db db;
        int rc = sqlite3_open_v2(file.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        try {
            if (rc != SQLITE_OK) throw std::runtime_error(Message(db.db, rc));
            sqlite3_busy_timeout(db.db, 1000);
            Exec(db.db, "PRAGMA synchronous = FULL");
            // Checked before the table is made: a damaged or foreign file must
            // be moved aside exactly as it was, not with a new table written into it.
            CheckIntegrity(db.db);
            if (!CheckLayout(db.db)) Exec(db.db, Schema.c_str());
            Contents contents = Load(db.db);
            for (auto& problem : contents.problems) {
                Log::Error(fmt::format("Preference file {}: skipped {}", file.string(), problem));
            }
            return std::unique_ptr<SqlitePreferenceStore>(
                new SqlitePreferenceStore(file, db.Release(), std::move(contents.values), std::move(contents.unreadable)));
        } catch (const std::runtime_error& e) {
            reason = e.what();
            return nullptr;
        }
    };

    std::string reason;
    if (auto store = attempt(reason)) return store;

    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // Nothing to keep: the folder itself is the problem.
        Log::Error(fmt::format("Preference file {} cannot be created ({}); preferences are kept in memory only",
                               file.string(), reason));
        return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(file, nullptr, {}));
    }
    std::filesystem::path aside;
    try {
        aside = Files::MoveAside(file);
    } catch (const FileError& e) {
        Log::Error(fmt::format(
            "Preference file {} cannot be read ({}) nor moved aside ({}); starting with defaults in memory, the file "
            "is left as it is",
            file.string(), reason, e.Reason()));
        return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(file, nullptr, {}));
    }
    // A stale rollback journal belongs to the bad file; keep it with it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = file;
        side += suffix;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::path sideAside = aside;
            sideAside += suffix;
            std::filesystem::rename(side, sideAside, ec);
        }
    }
    Log::Error(fmt::format("Preference file {} cannot be read ({}); starting with defaults, the old file is kept as {}",
                           file.string(), reason, aside.string()));
    std::string again;
    if (auto store = attempt(again)) return store;
    Log::Error(fmt::format("Preference file {} cannot be created ({}); preferences are kept in memory only",
                           file.string(), again));
    return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(file, nullptr, {}));
}

bool SqlitePreferenceStore::Flush(const Changes& changes) {
    if (!db_) {
        Log::Error(fmt::format("Preferences not saved: {} could not be opened at start", file_.string()));
        return false;
    }
    try {
        Exec(db_, "BEGIN IMMEDIATE");
        try {
            if (changes.clearAll) Exec(db_, "DELETE FROM preferences");
            Statement put(db_, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)");
            Statement del(db_, "DELETE FROM preferences WHERE key = ?1");
            for (const auto& [key, value] : changes.keys) {
                sqlite3_stmt* s = value ? put.stmt : del.stmt;
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                if (value) {
                    if (auto* i = std::get_if<int32_t>(&*value)) {
                        sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
                        sqlite3_bind_int64(s, 3, *i);
                    } else if (auto* f = std::get_if<float>(&*value)) {
                        sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
                        // SQLite turns a NaN into NULL; keep it as text instead.
                        if (std::isnan(*f)) sqlite3_bind_text(s, 3, "nan", -1, SQLITE_STATIC);
                        else sqlite3_bind_double(s, 3, static_cast<double>(*f));
                    } else {
                        const auto& str = std::get<std::string>(*value);
                        sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
                        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
                    }
                }
                int rc = sqlite3_step(s);
                if (rc != SQLITE_DONE) throw std::runtime_error(Message(db_, rc));
            }
            Exec(db_, "COMMIT");
            DataFolder::NoteDurableWrite();
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const std::runtime_error& e) {
        Log::Error(fmt::format("Preferences not saved to {}: {}", file_.string(), e.what()));
        return false;
    }
    return true;
}

}  // namespace engine
