/*
 * Checks that preferences keep their types, reach disk only when saved, and come through process
 * death and damaged files. The store tests start with a plain in-memory store, then go on to the
 * SQLite one, where a value is written through one store object and read through a second, so the
 * answer comes from the file. Damage is made with raw SQL or raw bytes before the store opens, and
 * the tests then look at the log, the files set aside and the new store. The static front end
 * holds state for the whole process, so its fixture resets it after each test.
 */
#include "engine/platform/Preferences.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferencesJson.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "support/TempFolder.h"

using engine::Preferences;
using engine::PreferenceStore;
using engine::SqlitePreferenceStore;
using testsupport::TempFolder;

namespace {

// Runs SQL on a file behind the store's back.
void RawSql(const std::filesystem::path& file, const char* sql) {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // EXPECT rather than ASSERT, so that the message is freed and the connection closed even when
    // the SQL fails. An open connection could hold the file while the store under test opens it.
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Finds the files the store has set aside by the ".corrupt-" in their names. Directory order is
// unspecified, so callers use the first entry only after checking that there is exactly one.
std::vector<std::filesystem::path> AsideFiles(const TempFolder& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so every test here starts with an empty
// store.
class MemoryStoreTest : public ::testing::Test {
protected:
    PreferenceStore store;
};

TEST_F(MemoryStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    EXPECT_EQ(store.GetInt("Cash"), 0);
    EXPECT_EQ(store.GetInt("SoundOn", 1), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("lastX", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("name", "x"), "x");
    EXPECT_FALSE(store.HasKey("Cash"));

    store.SetFloat("lastX", 3.25f);
    // No conversion takes place: the stored 3.25 gives the default 7, not a truncated 3.
    EXPECT_EQ(store.GetInt("lastX", 7), 7);  // a float is not an int
    EXPECT_EQ(store.GetString("lastX", "d"), "d");
    EXPECT_TRUE(store.HasKey("lastX"));
    store.SetInt("lastX", 4);  // the type follows the last write
    EXPECT_EQ(store.GetInt("lastX"), 4);
    // The write of the int 4 replaced the float under the same key, so the float read falls back
    // to -1 instead of giving 4.0 or the old 3.25.
    EXPECT_FLOAT_EQ(store.GetFloat("lastX", -1.0f), -1.0f);
}

TEST_F(MemoryStoreTest, DeleteKeyAndDeleteAll) {
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.DeleteKey("a");
    // Deleting an absent key must do no harm; the checks below show that "b" is untouched.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("b"), "two");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.Snapshot().empty());
    // A store with no file behind it still reports a successful save and clears its unsaved state,
    // so callers need not know which kind they hold.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
}

// The SQLite store: values survive a reopen exactly as saved.
class SqliteStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "preferences.sqlite"; }
    // Gives the caller a separate store on the same file. An earlier store may still be open, and
    // its unsaved values do not show through this one.
    std::unique_ptr<SqlitePreferenceStore> Reopen() const { return SqlitePreferenceStore::Open(File()); }

    TempFolder dir;
};

TEST_F(SqliteStoreTest, SavedValuesOfEveryTypeReadBack) {
    {
        // The inner scope destroys this store before the second one opens, so nothing can be
        // answered from its memory.
        auto store = Reopen();
        store->SetInt("Cash", std::numeric_limits<int32_t>::max());
        store->SetInt("CurrentLevel", -1);
        store->SetInt("min", std::numeric_limits<int32_t>::min());
        store->SetFloat("lastX", 0.1f);
        store->SetFloat("lastZ", -1234.5678f);
        // SQLite turns a NaN bound as a double into NULL, so a NaN comes back only if the store
        // treats it specially.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("inf", std::numeric_limits<float>::infinity());
        // Holds bytes outside ASCII and both kinds of quote, which would break SQL put together by
        // pasting the text in.
        store->SetString("name", "Dino \xF0\x9F\xA6\x96 'quoted' \"x\"");
        // An empty key is a valid key, and an empty value is not the same as a missing one.
        store->SetString("", "empty key");
        store->SetString("empty", "");
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
    }
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("Cash"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetInt("CurrentLevel"), -1);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
    // Exact comparison, not EXPECT_FLOAT_EQ: 0.1f has no exact binary form, so a rounded text form
    // on disk would show up here.
    EXPECT_EQ(store->GetFloat("lastX"), 0.1f);
    EXPECT_EQ(store->GetFloat("lastZ"), -1234.5678f);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("name"), "Dino \xF0\x9F\xA6\x96 'quoted' \"x\"");
    EXPECT_EQ(store->GetString(""), "empty key");
    // HasKey is asked because an empty string read back could be mistaken for the default of a
    // missing key.
    EXPECT_TRUE(store->HasKey("empty"));
    // Three ints, four floats and three strings: no key was lost or merged with another.
    EXPECT_EQ(store->Snapshot().size(), 10u);
}

TEST_F(SqliteStoreTest, OnlySavedChangesReachTheFile) {
    {
        auto store = Reopen();
        store->SetInt("a", 1);
        store->SetInt("b", 1);
        store->Save();
        // One change of each kind follows the save: an overwrite, a delete and a new key.
        // Destroying the store must not write them, so the file still has a = 1 and b = 1, and no
        // c.
        store->SetInt("a", 2);
        store->DeleteKey("b");
        store->SetInt("c", 3);
        // destroyed without Save
    }
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetInt("b"), 1);
    EXPECT_FALSE(store->HasKey("c"));
}

TEST_F(SqliteStoreTest, DeletesAreSavedToo) {
    {
        auto store = Reopen();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        store->Save();
        // The row for "a" is already in the file, so this save has to remove it, not merely leave
        // it out of what is written.
        store->DeleteKey("a");
        store->Save();
    }
    {
        auto store = Reopen();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        // The clear and the write of "d" go out in one save, so their order matters: b = 2 and c =
        // 3 must go while d = 4 stays. Clearing last would leave the file empty.
        store->DeleteAll();
        store->SetInt("d", 4);  // written after the clear, kept
        store->Save();
    }
    auto store = Reopen();
    EXPECT_EQ(store->Snapshot().size(), 1u);
    EXPECT_EQ(store->GetInt("d"), 4);
}

TEST_F(SqliteStoreTest, AFailedSaveKeepsTheChangesForTheNextOne) {
    auto store = Reopen();
    store->SetInt("kept", 1);
    // A first good save shows that the file takes writes, so the failure below comes from the lock
    // alone.
    ASSERT_TRUE(store->Save());
    store->SetInt("pending", 2);

    // Another connection holds the write lock: the save times out.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // Captures only the failed save, so the count of one error is not mixed with messages from
        // opening or from the later save.
        engine::LogCapture log;
        EXPECT_FALSE(store->Save());
        auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Preferences not saved to " + File().string()), std::string::npos) << errors[0];
        EXPECT_TRUE(store->HasUnsavedChanges());
    }
    // Changed after the failure, so the next save has to write both this key and the one left over
    // from the failed attempt.
    store->SetInt("later", 3);
    // The other connection wrote nothing, so the rollback only gives up the lock.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save());

    // Opened while the first store is still alive, which shows that the values are in the file and
    // not waiting for that store to close.
    auto reread = Reopen();
    EXPECT_EQ(reread->GetInt("pending"), 2);
    EXPECT_EQ(reread->GetInt("later"), 3);
}

// A child process writes, saves, writes more and dies without saving; the
// file shows exactly the saved state.
TEST_F(SqliteStoreTest, ProcessDeathLosesOnlyUnsavedChanges) {
    // The first pass ends the child with _exit, which runs no destructors or exit handlers; the
    // second kills it with a signal. Neither gives the store a chance to tidy up.
    for (bool hardKill : {false, true}) {
        // Removes the previous pass's database, whose values would otherwise satisfy the checks
        // even if this child saved nothing.
        std::filesystem::remove(File());
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto store = SqlitePreferenceStore::Open(File());
            store->SetInt("Cash", 100);
            store->SetString("state", "saved");
            // The child leaves with _exit on every path, so it never returns into the test runner
            // it was forked from. Code 3 tells the parent that the save itself failed.
            if (!store->Save()) _exit(3);
            store->SetInt("Cash", 999);
            store->SetString("state", "unsaved");
            store->SetInt("extra", 1);
            // SIGKILL cannot be caught, so in that pass the line below is not reached.
            if (hardKill) raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Checks how the child died before looking at the file: a child that left early with code
        // 3 fails here in either pass.
        if (hardKill) {
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0);
        }
        auto store = Reopen();
        // 100 is the saved value; 999 was set afterwards and existed only in the child's memory.
        EXPECT_EQ(store->GetInt("Cash"), 100);
        EXPECT_EQ(store->GetString("state"), "saved");
        EXPECT_FALSE(store->HasKey("extra"));
    }
}

// A child saves 200 keys per generation in a loop and is killed at some
// moment, often in the middle of a save. Every key must show the same
// generation afterwards: a save is all or nothing.
TEST_F(SqliteStoreTest, KillDuringASaveLeavesThePreviousSave) {
    constexpr int Keys = 200;
    // Each round waits longer before the kill (3, 10, 17, 24, 31, then 38 ms), so the child is
    // struck at different points of its loop.
    for (int round = 0; round < 6; ++round) {
        std::filesystem::remove(File());
        // The child sends one byte through this pipe once its first save is done. Without that,
        // the kill could come before any complete save existed to compare with.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            auto store = SqlitePreferenceStore::Open(File());
            // Has no end condition: the child runs until it is killed, or exits with 3 for a
            // failed save or 4 for a failed pipe write.
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < Keys; ++k) store->SetInt("key" + std::to_string(k), gen);
                store->SetString("generation", std::to_string(gen));
                if (!store->Save()) _exit(3);
                if (gen == 1) {
                    char c = 1;
                    if (write(ready[1], &c, 1) != 1) _exit(4);
                }
            }
        }
        // The parent must close its copy of the write end. Otherwise a child that died before
        // sending its byte would leave the read waiting forever; now the read returns 0 and the
        // assertion fails.
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);  // the first save is complete
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

        auto store = Reopen();
        // The default "0" turns a missing generation into a failed assertion below, where an empty
        // string would make stoi throw.
        int gen = std::stoi(store->GetString("generation", "0"));
        ASSERT_GE(gen, 1);
        // If the generation reads 12, key0 to key199 must all read 12. A single 11 or 13 would
        // mean that part of a save had reached the file.
        for (int k = 0; k < Keys; ++k) ASSERT_EQ(store->GetInt("key" + std::to_string(k)), gen) << "round " << round;
    }
}

TEST_F(SqliteStoreTest, AnUnreadableFileIsMovedAsideAndTheGameStartsWithDefaults) {
    const std::string garbage = "this is not a database, but someone's data all the same\n";
    {
        std::ofstream out(File(), std::ios::binary);
        out << garbage;
    }
    // Must exist before the store opens, since opening is what logs the error.
    engine::LogCapture log;
    auto store = Reopen();
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Preference file " + File().string() + " cannot be read"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("starting with defaults"), std::string::npos);

    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // The old contents are kept whole under the new name, and the message tells the player where
    // they are.
    EXPECT_EQ(engine::Files::ReadAll(aside[0]), garbage);
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos);

    EXPECT_TRUE(store->Snapshot().empty());
    EXPECT_EQ(store->GetInt("SoundOn", 1), 1);
    store->SetInt("Cash", 5);
    EXPECT_TRUE(store->Save());
    // The original path now holds a fresh database that takes saves, and the last check shows that
    // saving leaves the kept file alone.
    EXPECT_EQ(Reopen()->GetInt("Cash"), 5);
    EXPECT_EQ(engine::Files::ReadAll(aside[0]), garbage);
}

TEST_F(SqliteStoreTest, ADamagedDatabaseIsMovedAsideToo) {
    {
        auto store = Reopen();
        // About 100,000 bytes of values, far more than the 16,384 bytes that the overwritten range
        // below needs.
        for (int i = 0; i < 500; ++i) store->SetString("k" + std::to_string(i), std::string(200, 'x'));
        store->Save();
    }
    // Keep the header, wipe a page in the middle.
    {
        // Opening for both reading and writing keeps the existing contents; an output-only stream
        // would truncate the file.
        std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites bytes 12288 to 16383 with 0xFF. The file still starts like a SQLite database,
        // so the damage has to be found by looking past the header.
        f.seekp(4096 * 3);
        std::string zeros(4096, '\xFF');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    engine::LogCapture log;
    auto store = Reopen();
    // No value has been asked for yet, so the damage must be noticed during the open, not at a
    // later read.
    EXPECT_EQ(AsideFiles(dir).size(), 1u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(store->Snapshot().empty());
    EXPECT_TRUE(store->Writable());
}

TEST_F(SqliteStoreTest, ADamagedFileIsMovedAsideByteForByte) {
    // A damaged database without the preferences table (an older layout, or
    // someone else's file): making the table would write into it.
    RawSql(File(), "CREATE TABLE settings (value TEXT)");
    // Twenty rows of 500 characters make 10,000 bytes, more than two pages of 4096. With the page
    // for the schema, that puts the file above the three pages required below.
    for (int i = 0; i < 20; ++i)
        RawSql(File(), "INSERT INTO settings VALUES (printf('%.500c', 'x'))");
    std::string bytes = engine::Files::ReadAll(File());
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Fills bytes 8192 to 12287. The size check above keeps this range inside the string.
    std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\xAB');  // the table's page
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    engine::LogCapture log;
    auto store = Reopen();
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE, because a failing EXPECT_EQ would print both binary files.
    EXPECT_TRUE(engine::Files::ReadAll(aside[0]) == bytes) << "the kept file was changed";
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(store->Snapshot().empty());
    EXPECT_TRUE(store->Writable());
}

// Files that open and read but could never take a save. Each is treated like
// a damaged file: kept aside byte for byte, one error line, defaults, and the
// next save persists again (the current level above all).
TEST_F(SqliteStoreTest, AFileOfAnotherLayoutIsMovedAsideAndSavesPersistAgain) {
    // A plain preferences table for the trigger case, so that the trigger is what the error has to
    // name, not the columns.
    const char* ours =
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
        " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value NOT NULL);";
    // Each case gives the SQL that builds the file and a piece of the error that must appear. In
    // the first, the table is rebuilt so that "extra" has no default: an insert that names only
    // key, type and value would break NOT NULL. In the second, a SQLite view takes no inserts
    // unless a trigger handles them.
    struct Case {
        const char* name;
        std::string sql;
        const char* reason;
    } cases[] = {
        {"an extra NOT NULL column",
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL,"
         " extra NOT NULL DEFAULT 0);"
         "INSERT INTO preferences VALUES ('CurrentLevel', 'int', 2, 0);"
         "CREATE TABLE shadow AS SELECT * FROM preferences;"
         "DROP TABLE preferences;"
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL, extra NOT NULL);"
         "INSERT INTO preferences SELECT * FROM shadow; DROP TABLE shadow;",
         "\"preferences\" is a table unlike"},
        {"the table replaced by a view",
         "CREATE TABLE stored (key TEXT, type TEXT, value);"
         "INSERT INTO stored VALUES ('CurrentLevel', 'int', 2);"
         "CREATE VIEW preferences AS SELECT * FROM stored;",
         "\"preferences\" is a view"},
        {"a trigger that aborts every write",
         std::string(ours) +
             "INSERT INTO preferences VALUES ('CurrentLevel', 'int', 2);"
             "CREATE TRIGGER refuse BEFORE INSERT ON preferences BEGIN SELECT RAISE(ABORT, 'no'); END;",
         "a foreign trigger \"refuse\""},
        {"someone else's database",
         "CREATE TABLE settings (value TEXT); INSERT INTO settings VALUES ('theirs');",
         "a foreign table \"settings\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder, since a file set aside by the previous case would raise the count to
        // two.
        for (auto& e : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(e.path());
        RawSql(File(), c.sql.c_str());
        // Taken after the raw connection has closed and before the store opens, as the reference
        // for the byte comparison.
        const std::string bytes = engine::Files::ReadAll(File());

        engine::LogCapture log;
        auto store = Reopen();
        auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        EXPECT_NE(errors[0].find("Preference file " + File().string() + " cannot be read"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(engine::Files::ReadAll(aside[0]) == bytes) << "the kept file was changed";
        EXPECT_TRUE(store->Snapshot().empty()) << "defaults, not the foreign file's rows";

        // The foreign rows hold level 2 at most, so reading 3 after the reopen can only come from
        // this save.
        store->SetInt("CurrentLevel", 3);
        EXPECT_TRUE(store->Save());
        store.reset();
        // Drops the error already checked, so the last assertion sees only what the second open
        // logs: the new file must be accepted without complaint.
        log.Clear();
        EXPECT_EQ(Reopen()->GetInt("CurrentLevel"), 3);
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    }
}

TEST_F(SqliteStoreTest, ForeignRowsAreSkippedWithoutLosingTheRest) {
    {
        // Lets the store create the table, so the file is accepted and only the rows added below
        // are at fault.
        auto store = Reopen();
        store->SetInt("good", 7);
        store->Save();
    }
    // Both rows claim to be ints: one holds text, the other 99999999999, which is above the 32-bit
    // limit of 2147483647.
    RawSql(File(),
           "INSERT INTO preferences VALUES ('textInt', 'int', 'seven');"
           "INSERT INTO preferences VALUES ('huge', 'int', 99999999999);");
    engine::LogCapture log;
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("good"), 7);
    EXPECT_FALSE(store->HasKey("textInt"));
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_TRUE(log.ContainsError("Preference file " + File().string() +
                                  ": skipped key \"textInt\": a value that is not of its type \"int\""));
    // Bad rows cost only themselves; the file stays in place, unlike one with damage or a foreign
    // layout.
    EXPECT_EQ(AsideFiles(dir).size(), 0u);

    // The file still has all three rows, so a direct read gives one value and two problems.
    auto contents = SqlitePreferenceStore::ReadFile(File());
    EXPECT_EQ(contents.values.size(), 1u);
    EXPECT_EQ(contents.problems.size(), 2u);
}

TEST_F(SqliteStoreTest, ReadFileReportsProblemsWithoutTouchingTheFile) {
    // A missing file is an error here, whereas Open creates a new store for it.
    EXPECT_THROW(SqlitePreferenceStore::ReadFile(File()), engine::PreferenceFileError);
    {
        std::ofstream out(File());
        out << "garbage";
    }
    try {
        SqlitePreferenceStore::ReadFile(File());
        // Reached only when ReadFile returns without throwing.
        FAIL() << "read a garbage file";
    } catch (const engine::PreferenceFileError& e) {
        EXPECT_EQ(e.Path(), File());
        EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos);
    }
    EXPECT_EQ(engine::Files::ReadAll(File()), "garbage");
    EXPECT_TRUE(AsideFiles(dir).empty());
}

// The static front end the game uses.
class PreferencesFacadeTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs before the temporary folder member is destroyed, so the static front end has left
        // the file by then and the next test starts from memory.
        Preferences::UseMemory();
        engine::DataFolder::Set({});
    }
    TempFolder dir;
};

TEST_F(PreferencesFacadeTest, PauseAndQuitHooksWriteUnsavedChanges) {
    auto file = dir / "p.sqlite";
    Preferences::Open(file);
    // Zero is also what a missing int reads as, so the checks look the key up in the file's
    // contents instead of calling GetInt.
    Preferences::SetInt("FIRST_TIME_OPENING", 0);
    Preferences::OnApplicationPause(false);  // resuming writes nothing
    EXPECT_FALSE(SqlitePreferenceStore::ReadFile(file).values.count("FIRST_TIME_OPENING"));
    Preferences::OnApplicationPause(true);
    // std::get throws if the value was stored under another type, so this checks the type as well
    // as the number.
    EXPECT_EQ(std::get<int32_t>(SqlitePreferenceStore::ReadFile(file).values.at("FIRST_TIME_OPENING")), 0);

    Preferences::SetFloat("lastX", 1.5f);
    Preferences::OnApplicationQuit();
    EXPECT_EQ(std::get<float>(SqlitePreferenceStore::ReadFile(file).values.at("lastX")), 1.5f);
}

TEST_F(PreferencesFacadeTest, OpensInTheDataFolderCreatingIt) {
    // Neither folder level exists yet, so opening has to create both.
    engine::DataFolder::Set(dir / "nested" / "data");
    Preferences::OpenInDataFolder();
    Preferences::SetString("k", "v");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_TRUE(engine::Files::Exists(dir / "nested" / "data" / Preferences::FileName));
    Preferences::Close();
    EXPECT_FALSE(Preferences::HasKey("k"));  // back on an empty memory store
    // The key was gone after Close, so finding it again shows that it came from the file.
    Preferences::Open(dir / "nested" / "data" / Preferences::FileName);
    EXPECT_EQ(Preferences::GetString("k"), "v");
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("k"));
}

TEST(PreferencesJson, DumpsTypesAndShortestFloats) {
    PreferenceStore store;
    store.SetInt("Cash", 100);
    store.SetFloat("lastX", 0.1f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("name", "rex");
    // Keys come out sorted, not in order of insertion: "name" stands before "nan" although it was
    // set later. JSON has no NaN number, hence the string. The float prints as 0.1; widened to
    // double it would read 0.10000000149011612.
    EXPECT_EQ(engine::PreferencesJson::Dump(store.Snapshot()).dump(),
              R"({"Cash":{"type":"int","value":100},"lastX":{"type":"float","value":0.1},)"
              R"("name":{"type":"string","value":"rex"},"nan":{"type":"float","value":"nan"}})");
}

}  // namespace
