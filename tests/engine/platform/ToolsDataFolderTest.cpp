// Writes a data folder the way the game does (preferences, notification
// schedule, analytics) into the build tree, and, when the `saurpark` command
// has been built, checks that `prefs dump` and `notifications` read it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/RunCommand.h"
#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/NotificationSchedule.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TimeZoneGuard.h"
#include "engine/platform/WallClock.h"
#include "support/JsonRead.h"
#include "support/TestDataFolder.h"

namespace {

using testsupport::At;

// ctest runs each test in a process of its own, several at once: each process
// writes its own copy of the folder, made before the suite's first test and
// removed after its last.
const std::string SampleArea = "platform-" + std::to_string(getpid());
std::unique_ptr<testsupport::TestDataFolder> sample;
const std::filesystem::path SampleFolder = std::filesystem::path(SAURPARK_BINARY_DIR) / "test-data" / SampleArea;

// Tries app/saurpark first, then saurpark in the build root. Only a regular file counts, so a
// folder of that name is passed over. An empty path means the command was not built, and callers
// skip their test.
std::filesystem::path SaurparkBinary() {
    for (const char* rel : {"app/saurpark", "saurpark"}) {
        auto p = std::filesystem::path(SAURPARK_BINARY_DIR) / rel;
        if (std::filesystem::is_regular_file(p)) return p;
    }
    return {};
}

using testsupport::RunCommand;

class ToolsDataFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_platform::TimeZoneGuard zone("UTC0");
        sample = std::make_unique<testsupport::TestDataFolder>(SampleArea);
        engine::DataFolder::Set(SampleFolder);
        auto clock = engine::WallClock::UseFake(engine::DateTime::ParseIso8601("2026-12-23T00:00:00Z"));

        engine::Preferences::OpenInDataFolder();
        engine::Preferences::SetInt("Cash", 1250);
        engine::Preferences::SetInt("CurrentLevel", -1);
        engine::Preferences::SetFloat("lastX", 12.5f);
        engine::Preferences::SetString("note", "T-Rex");
        engine::Preferences::Close();

        engine::Notifications::UseDataFolder();
        engine::Notifications::RegisterNotificationChannel(
            {"OfflineRewards", "Default Channel", "Generic notifications", engine::NotificationImportance::High});
        engine::Notifications::SendNotification(
            {"Your bag is full of cash!", "Come back and collect it now!", "icon_0", "icon_1",
             engine::WallClock::Now().AddMinutes(30), ""},
            "OfflineRewards");
        engine::Notifications::SendNotificationWithExplicitId(
            {"Alpha T-Rex is ready to ride!", "Expand your mount dino collection by discovering more!", "icon_0",
             "icon_1", engine::WallClock::Now().AddHours(4), ""},
            "OfflineRewards", 5);
        engine::Notifications::SetBackend(nullptr);

        engine::Analytics::UseDataFolder();
        engine::Analytics::Initialize();
        engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Start, "0");
        engine::Analytics::Reset();

        engine::WallClock::UseReal();
        engine::DataFolder::Set({});
    }
    static void TearDownTestSuite() { sample.reset(); }
};

TEST_F(ToolsDataFolderTest, FolderHoldsWhatTheGameWrote) {
    EXPECT_TRUE(std::filesystem::exists(SampleFolder / engine::Preferences::FileName));
    EXPECT_TRUE(std::filesystem::exists(SampleFolder / engine::Analytics::FileName));
    // Parses the file instead of only looking for it, so a schedule that cannot be read fails here
    // and not first in the command's output.
    auto schedule = engine::NotificationSchedule::ReadFile(SampleFolder / engine::NotificationSchedule::FileName);
    ASSERT_EQ(schedule.scheduled.size(), 2u);
    // The folder name contains the process id, so it is printed for anyone who wants to open the
    // data by hand.
    std::cout << "sample data folder: " << SampleFolder << "\n";
}

TEST_F(ToolsDataFolderTest, PrefsDumpPrintsEveryKeyAsJson) {
    auto bin = SaurparkBinary();
    if (bin.empty()) GTEST_SKIP() << "saurpark not built";
    // The single quotes keep the folder one shell argument even if its path contains spaces.
    auto [code, out] = RunCommand(bin.string() + " prefs dump --data-dir '" + SampleFolder.string() + "'");
    ASSERT_EQ(code, 0) << out;
    // Both sides are compared as parsed JSON, so spacing and key order are free to change, but a
    // missing or extra key fails.
    auto json = nlohmann::json::parse(out);
    EXPECT_EQ(json, nlohmann::json::parse(R"({
        "Cash": {"type": "int", "value": 1250},
        "CurrentLevel": {"type": "int", "value": -1},
        "lastX": {"type": "float", "value": 12.5},
        "note": {"type": "string", "value": "T-Rex"}})"));
}

TEST_F(ToolsDataFolderTest, NotificationsListsTheSchedule) {
    auto bin = SaurparkBinary();
    if (bin.empty()) GTEST_SKIP() << "saurpark not built";
    auto [code, out] = RunCommand("TZ=UTC0 " + bin.string() + " notifications --data-dir '" + SampleFolder.string() + "'");
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out,
              "channel OfflineRewards \"Default Channel\" (Generic notifications, importance 4)\n"
              "2 scheduled:\n"
              "  #1  2026-12-23T00:30:00+00:00  [OfflineRewards]  Your bag is full of cash! - Come back and collect "
              "it now!\n"
              "  #5  2026-12-23T04:00:00+00:00  [OfflineRewards]  Alpha T-Rex is ready to ride! - Expand your mount "
              "dino collection by discovering more!\n");
    auto [jcode, jout] = RunCommand(bin.string() + " notifications --json --data-dir '" + SampleFolder.string() + "'");
    ASSERT_EQ(jcode, 0);
    EXPECT_EQ(At(nlohmann::json::parse(jout), "scheduled").size(), 2u);
}

// `prefs dump` on a folder where something other than a readable preference
// file stands: it says what is wrong with which path and exits 1, never
// "nothing stored yet" nor a bare SQLite message.
TEST_F(ToolsDataFolderTest, PrefsDumpSaysWhatIsWrongWithWhichPath) {
    auto bin = SaurparkBinary();
    if (bin.empty()) GTEST_SKIP() << "saurpark not built";
    namespace fs = std::filesystem;
    const testsupport::TestDataFolder odd("platform-odd");
    const fs::path& root = odd.Path();
    const std::string prefs = engine::Preferences::FileName;
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& folder)> arrange;  // returns the --data-dir to pass
        std::function<fs::path(const fs::path& folder)> named;    // the path the message must name
        const char* reason;
    } cases[] = {
        {"the preference file is a folder",
         [&](auto& d) { fs::create_directories(d / prefs); return d; }, [&](auto& d) { return d / prefs; },
         "is a directory"},
        {"the preference file is a loop of links",
         [&](auto& d) {
             fs::create_symlink(prefs + ".other", d / prefs);
             fs::create_symlink(prefs, d / (prefs + ".other"));
             return d;
         },
         [&](auto& d) { return d / prefs; }, "a loop of links"},
        {"--data-dir names a file",
         [&](auto& d) {
             fs::copy_file(SampleFolder / prefs, d / "not-a-folder");
             return d / "not-a-folder";
         },
         [&](auto& d) { return d / "not-a-folder"; }, "not a folder"},
        {"a stray damaged journal",
         [&](auto& d) {
             fs::copy_file(SampleFolder / prefs, d / prefs);
             std::ofstream journal(d / (prefs + "-journal"), std::ios::binary);
             journal << std::string(2048, '\x5a');
             return d;
         },
         [&](auto& d) { return d / (prefs + "-journal"); }, "must be settled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        fs::path dataDir = c.arrange(root);
        auto [code, out] = RunCommand(bin.string() + " prefs dump --data-dir '" + dataDir.string() + "' 2>&1");
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(c.named(root).string()), std::string::npos) << out;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        EXPECT_EQ(out.find("nothing stored yet"), std::string::npos) << out;
    }
}

TEST_F(ToolsDataFolderTest, ToolsReportABrokenFolder) {
    auto bin = SaurparkBinary();
    if (bin.empty()) GTEST_SKIP() << "saurpark not built";
    const testsupport::TestDataFolder folder("platform-broken");
    const std::filesystem::path& broken = folder.Path();
    auto [emptyCode, emptyOut] = RunCommand(bin.string() + " prefs dump --data-dir '" + broken.string() + "' 2>/dev/null");
    EXPECT_EQ(emptyCode, 0);
    EXPECT_EQ(emptyOut, "{}\n");
    {
        std::FILE* f = std::fopen((broken / engine::Preferences::FileName).c_str(), "w");
        std::fputs("not sqlite", f);
        std::fclose(f);
        f = std::fopen((broken / engine::NotificationSchedule::FileName).c_str(), "w");
        std::fputs("{", f);
        std::fclose(f);
    }
    auto [code, out] = RunCommand(bin.string() + " prefs dump --data-dir '" + broken.string() + "' 2>&1");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find((broken / engine::Preferences::FileName).string()), std::string::npos) << out;
    auto [ncode, nout] = RunCommand(bin.string() + " notifications --data-dir '" + broken.string() + "' 2>&1");
    EXPECT_EQ(ncode, 1);
    EXPECT_NE(nout.find((broken / engine::NotificationSchedule::FileName).string()), std::string::npos) << nout;
    // The tools never move or change what they read.
    EXPECT_TRUE(std::filesystem::exists(broken / engine::Preferences::FileName));
}

}  // namespace
