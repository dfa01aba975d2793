/*
 * Checks file operations and the choice of data and content folders against the real file system.
 * Each test that touches files works in its own TempFolder, puts text there with Write and reads
 * it back, and failures go through ExpectFileError, which checks both the path and the reason in
 * the error. The folder tests change environment variables and a folder setting that belong to the
 * whole process, so their fixture saves the variables before each test and puts them back
 * afterwards.
 */
#include "engine/platform/Files.h"

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileError.h"
#include "support/TempFolder.h"
#include "engine/platform/TimeZoneGuard.h"

using engine::ContentFolder;
using engine::DataFolder;
using engine::FileError;
using engine::Files;
using testsupport::TempFolder;

namespace {

// The stream closes when it goes out of scope, so the text can be read back as soon as this
// returns. An existing file is overwritten.
void Write(const std::filesystem::path& p, const std::string& text) {
    auto out = Files::CreateWrite(p);
    out << text;
}

// Expects a FileError naming `path` and containing `reason`.
template <typename F>
void ExpectFileError(F&& f, const std::filesystem::path& path, const std::string& reason) {
    // Only FileError is caught. Another exception type escapes to the test framework, which fails
    // the test.
    try {
        f();
        // Reached only if f returned normally. ADD_FAILURE does not stop the test, so the caller's
        // later checks still run.
        ADD_FAILURE() << "no error for " << path;
    } catch (const FileError& e) {
        EXPECT_EQ(e.Path(), path);
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        EXPECT_NE(e.Reason().find(reason), std::string::npos) << e.what();
    }
}

TEST(Files, CreateReadCopyMoveDelete) {
    TempFolder dir;
    auto a = dir / "save.txt";
    EXPECT_FALSE(Files::Exists(a));
    Write(a, "first");
    EXPECT_TRUE(Files::Exists(a));
    EXPECT_FALSE(Files::Exists(dir.Path()));  // folders are not files
    Write(a, "2nd");                          // truncates
    EXPECT_EQ(Files::ReadAll(a), "2nd");

    auto b = dir / "save.bak";
    Files::Copy(a, b, false);
    EXPECT_EQ(Files::ReadAll(b), "2nd");
    Write(a, "third");
    // The error has to name the destination, because b is what blocks the copy; the source a is
    // fine.
    ExpectFileError([&] { Files::Copy(a, b, false); }, b, "file exists");
    Files::Copy(a, b, true);
    EXPECT_EQ(Files::ReadAll(b), "third");

    auto temp = dir / "save.temp";
    Files::Move(a, temp);
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_EQ(Files::ReadAll(temp), "third");
    ExpectFileError([&] { Files::Move(temp, b); }, b, "file exists");
    Files::Move(temp, b, true);
    EXPECT_EQ(Files::ReadAll(b), "third");

    Files::Delete(b);
    EXPECT_FALSE(Files::Exists(b));
    Files::Delete(b);  // already gone: fine
}

TEST(Files, ErrorsCarryThePathAndTheReason) {
    TempFolder dir;
    auto missing = dir / "missing.txt";
    ExpectFileError([&] { Files::OpenRead(missing); }, missing, "No such file or directory");
    ExpectFileError([&] { Files::ReadAll(missing); }, missing, "No such file or directory");
    // Here the source is at fault, so the error names it even though the destination does not
    // exist either.
    ExpectFileError([&] { Files::Copy(missing, dir / "x", true); }, missing, "No such file or directory");
    ExpectFileError([&] { Files::Move(missing, dir / "x"); }, missing, "No such file or directory");
    ExpectFileError([&] { Files::LastWriteTimeUtc(missing); }, missing, "No such file or directory");
    auto noFolder = dir / "no" / "such" / "folder.txt";
    ExpectFileError([&] { Files::CreateWrite(noFolder); }, noFolder, "No such file or directory");
    ExpectFileError([&] { Files::OpenRead(dir.Path()); }, dir.Path(), "is a directory");
    // The text goes to a neighbour with ".tmp" added before it takes the real name, so a missing
    // folder is first noticed on that temporary path.
    ExpectFileError([&] { Files::WriteAtomically(noFolder, "x"); }, std::filesystem::path(noFolder.string() + ".tmp"),
                    "No such file or directory");
}

TEST(Files, LastWriteTimeFollowsTheFile) {
    // With a zone that differs from UTC, mixing up local and UTC times would show in the checks
    // below.
    testing_platform::TimeZoneGuard zone(testing_platform::Berlin);
    TempFolder dir;
    auto older = dir / "save.bak";
    auto newer = dir / "save.txt";
    Write(older, "a");
    Write(newer, "b");
    // Two writes in a row can get almost the same time stamp, so the gap is set by hand: 2 hours
    // are the 7200 seconds expected below.
    std::filesystem::last_write_time(older, std::filesystem::last_write_time(newer) - std::chrono::hours(2));
    EXPECT_LT(Files::LastWriteTimeUtc(older), Files::LastWriteTimeUtc(newer));
    EXPECT_NEAR(Files::LastWriteTimeUtc(newer) - Files::LastWriteTimeUtc(older), 7200.0, 1e-3);
    EXPECT_EQ(Files::LastWriteTimeUtc(newer).Kind(), engine::DateTimeKind::Utc);
    auto local = Files::LastWriteTime(newer);
    EXPECT_EQ(local.Kind(), engine::DateTimeKind::Local);
    // Both values describe one instant, so converting the local one back must give exactly the
    // same ticks.
    EXPECT_EQ(local.ToUniversalTime().Ticks(), Files::LastWriteTimeUtc(newer).Ticks());
}

TEST(Files, WriteAtomicallyReplacesWholeAndLeavesNoTemporary) {
    TempFolder dir;
    auto f = dir / "notifications.json";
    Files::WriteAtomically(f, "one");
    Files::WriteAtomically(f, "two, longer");
    EXPECT_EQ(Files::ReadAll(f), "two, longer");
    EXPECT_FALSE(Files::Exists(dir / "notifications.json.tmp"));
}

TEST(Files, MoveAsideKeepsEveryBadFile) {
    TempFolder dir;
    auto f = dir / "preferences.sqlite";
    Write(f, "bad 1");
    auto first = Files::MoveAside(f);
    // MoveAside has freed the name, so this creates a new file. The second move follows at once
    // and must still find a name of its own, or it would overwrite "bad 1".
    Write(f, "bad 2");
    auto second = Files::MoveAside(f);
    EXPECT_NE(first, second);
    EXPECT_EQ(Files::ReadAll(first), "bad 1");
    EXPECT_EQ(Files::ReadAll(second), "bad 2");
    EXPECT_FALSE(Files::Exists(f));
    EXPECT_NE(first.filename().string().find("preferences.sqlite.corrupt-"), std::string::npos);
}

// The data folder's resolution order.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"SAURPARK_DATA_DIR", "SAURPARK_CONTENT_DIR", "XDG_DATA_HOME", "HOME"}) {
            // A null result is saved as nullopt, which keeps an unset variable apart from one set
            // to an empty string.
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        // The explicit folder is static state and would otherwise leak into later tests.
        DataFolder::Set({});
    }
    // Null removes the variable and "" sets it to empty; the tables below use both, and both must
    // count as not given.
    static void Env(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataFolderTest, ResolutionOrder) {
    // Going down the rows, the source that won before is taken away. An explicit folder and the
    // data variable are used as they are, while XDG gets "/saurpark" added. In the fourth row
    // "relative/xdg" is not absolute, so it is skipped and HOME gives
    // "/home/u/.local/share/saurpark".
    struct Case {
        const char* explicitDir;
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/opt/d", "/env/d", "/xdg", "/home/u", "/opt/d"},
        {"", "/env/d", "/xdg", "/home/u", "/env/d"},
        {"", "", "/xdg", "/home/u", "/xdg/saurpark"},
        {"", nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/saurpark"},
        {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/saurpark"},
    };
    for (const auto& c : cases) {
        Env("SAURPARK_DATA_DIR", c.dataDir);
        Env("XDG_DATA_HOME", c.xdg);
        Env("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.explicitDir).string(), c.expected) << c.expected;
    }
}

TEST_F(DataFolderTest, ContentFolderResolutionOrder) {
    struct Case {
        const char* explicitDir;
        const char* env;
        std::filesystem::path expected;
    } cases[] = {
        {"/opt/content", "/env/content", "/opt/content"},
        {"", "/env/content", "/env/content"},
        {"", "", ContentFolder::BuiltIn()},
        {"", nullptr, ContentFolder::BuiltIn()},
    };
    for (const auto& c : cases) {
        Env("SAURPARK_CONTENT_DIR", c.env);
        EXPECT_EQ(ContentFolder::Resolve(c.explicitDir), c.expected) << c.expected;
    }
    // The built-in folder is the demo park of the tree the program was built from.
    EXPECT_TRUE(std::filesystem::exists(ContentFolder::BuiltIn() / "scenes"));
}

TEST_F(DataFolderTest, EnsureCreatesTheFolderAndReportsAFileInTheWay) {
    TempFolder dir;
    // Neither "a" nor "b" exists yet, so Ensure has to create both levels.
    DataFolder::Set(dir / "a" / "b");
    EXPECT_EQ(DataFolder::Ensure(), dir / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_EQ(DataFolder::File("save.txt"), dir / "a" / "b" / "save.txt");

    Write(dir / "blocker", "x");
    // The path exists but is a regular file, so no folder can be made there and Ensure must throw.
    DataFolder::Set(dir / "blocker");
    EXPECT_THROW(DataFolder::Ensure(), FileError);
}

}  // namespace
