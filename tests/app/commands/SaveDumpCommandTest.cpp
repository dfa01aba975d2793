// `saurpark save dump` on a save the game itself wrote, and on a broken file.
#include <gtest/gtest.h>

#include "support/RunCommand.h"
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/sim/SimDriver.h"
#include "support/JsonRead.h"
#include "support/TestDataFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::At;

TEST(SaveDumpCommandTest, DumpsTheGamesOwnSaveAndRefusesABrokenOne) {
    fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
    const testsupport::TestDataFolder folder("save-dump");
    const fs::path& data = folder.Path();

    app::SimOptions o;
    o.host.dataDir = data.string();
    o.host.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    o.seconds = 6.0;
    app::SimDriver(o, app::SimScript::Parse("{\"at\":5,\"do\":\"app\",\"event\":\"quit\"}\n", "inline")).Run();
    ASSERT_TRUE(fs::exists(data / "save.txt")) << "quitting writes the save";

    auto [code, out] = testsupport::RunCommand(exe.string() + " save dump " + (data / "save.txt").string());
    ASSERT_EQ(code, 0) << out;
    auto dump = nlohmann::json::parse(out);
    EXPECT_NE(At(dump, "type").get<std::string>().find("System.Collections.Generic.Dictionary"), std::string::npos);

    auto [rawCode, raw] = testsupport::RunCommand(exe.string() + " save dump --raw " + (data / "save.txt").string());
    EXPECT_EQ(rawCode, 0);
    EXPECT_NE(raw.find("SerializedStreamHeader"), std::string::npos);
    EXPECT_NE(raw.find("MessageEnd"), std::string::npos);

    std::ofstream(data / "broken.txt") << "garbage";
    auto [badCode, badOut] = testsupport::RunCommand(exe.string() + " save dump " + (data / "broken.txt").string() + " 2>&1");
    EXPECT_EQ(badCode, 1);
    EXPECT_NE(badOut.find("broken.txt: not a readable save file"), std::string::npos) << badOut;
}

}  // namespace

namespace {

// Things that are not save files at all: each is refused at once, with a
// message naming the path, instead of an unnamed library error or a read
// that never ends.
TEST(SaveDumpCommandTest, RefusesWhatIsNotASaveFileNamingThePath) {
    fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
    const testsupport::TestDataFolder folder("save-dump");
    const fs::path& data = folder.Path();
    fs::create_directories(data / "folder.txt");
    mkfifo((data / "pipe.txt").c_str(), 0644);
    {
        std::ofstream big(data / "huge.txt", std::ios::binary);
    }
    fs::resize_file(data / "huge.txt", (uintmax_t{64} << 20) + 1);  // sparse: costs no disk
    struct Case {
        fs::path file;
        const char* reason;
    } cases[] = {
        {data / "folder.txt", "is a directory"},
        {"/dev/zero", "a character device"},
        {data / "pipe.txt", "a named pipe"},
        {data / "huge.txt", "too large"},
        {data / "missing.txt", "No such file"},
    };
    for (const auto& c : cases) {
        for (const char* raw : {"", "--raw "}) {
            // A bounded run: before the size and kind checks /dev/zero read forever.
            auto [code, out] = testsupport::RunCommand("timeout 20 " + exe.string() + " save dump " + raw +
                                                       c.file.string() + " 2>&1 </dev/null");
            EXPECT_EQ(code, 1) << c.file << " " << raw << out;
            EXPECT_NE(out.find(c.file.string()), std::string::npos) << out;
            EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        }
    }
}

}  // namespace
