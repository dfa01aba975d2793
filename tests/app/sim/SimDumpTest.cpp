// What the headless driver and the tools write: text that is not UTF-8 never
// fails a dump, and a dump that cannot be written is an error (exit 1) that
// leaves the file it would have replaced as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/SqlitePreferenceStore.h"
#include "support/RunCommand.h"
#include "support/TestDataFolder.h"
#include "support/JsonRead.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::RunCommand;

namespace {

using testsupport::At;

// Runs the built program as a child process and checks the files it writes, both when writing
// works and when it is made to fail. The fixture gives each test its own data folder, builds the
// command lines and removes the folder afterwards. Each test then walks a table of commands,
// looking at the exit code first and the file after it. This reader returns an empty string for a
// file it cannot open, so a missing dump fails the same check as an empty one.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SimDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
    }
    std::string Sim(const std::string& args, int seconds = 2) const {
        return exe.string() + " sim --data-dir '" + data.string() + "' --seconds " + std::to_string(seconds) + " " + args;
    }
    fs::path Script(const std::string& text) const {
        std::ofstream(data / "script.jsonl") << text;
        return data / "script.jsonl";
    }

    const fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    const testsupport::TestDataFolder folder{"sim-dump"};
    const fs::path data = folder.Path();
};

TEST_F(SimDumpTest, EveryDumpReplacesTextThatIsNotUtf8) {
    {
        auto store = engine::SqlitePreferenceStore::Open(data / "preferences.sqlite");
        store->SetString("note", "A\xff" "B\xc3");
        ASSERT_TRUE(store->Save());
    }
    const fs::path out = data / "out.json";
    struct Case {
        const char* name;
        std::string command;
        bool lines;  // one JSON document per line
    } cases[] = {
        {"--dump", Sim("--dump '" + out.string() + "'"), false},
        {"--trace", Sim("--trace '" + out.string() + "'"), true},
        {"script dump", Sim("--script '" + Script("{\"at\":1,\"do\":\"dump\",\"file\":\"" + out.string() + "\"}\n").string() + "'"),
         false},
        {"prefs dump", exe.string() + " prefs dump --data-dir '" + data.string() + "' > '" + out.string() + "'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(out);
        auto [code, log] = RunCommand(c.command + " 2>&1");
        ASSERT_EQ(code, 0) << log;
        std::string text = ReadText(out);
        ASSERT_FALSE(text.empty());
        std::istringstream in(text);
        std::string line;
        json doc;
        while (std::getline(in, line) && c.lines) {
            ASSERT_NO_THROW(doc = json::parse(line)) << line;
        }
        if (!c.lines) {
            ASSERT_NO_THROW(doc = json::parse(text)) << text;
        }
        json note = c.name == std::string("prefs dump") ? At(doc, "note") : At(doc, "prefs/note");
        EXPECT_EQ(At(note, "value"), "A\xef\xbf\xbd" "B\xef\xbf\xbd") << "each bad sequence shows as U+FFFD";
    }
}

TEST_F(SimDumpTest, ADumpThatCannotBeWrittenExitsOneAndKeepsTheOldFile) {
    const fs::path old = data / "old.json";
    const std::string oldText = "{\"kept\": true}\n";
    // A file-size limit of 512 bytes makes every longer write to a regular
    // file fail (the signal it raises is ignored, so the write reports EFBIG).
    const std::string limited = "sh -c \"trap '' XFSZ; ulimit -f 1; exec ";
    // The limited commands add the double quote that closes the sh -c string; the single quotes
    // around the paths are left for the inner shell. The prefs command sits in parentheses so that
    // its errors still reach the log while its output goes to /dev/full.
    struct Case {
        const char* name;
        std::string command;
        std::string named;  // what the message must name
    } cases[] = {
        {"--dump to a full device", Sim("--dump /dev/full"), "--dump: cannot write /dev/full"},
        {"--trace to a full device", Sim("--trace /dev/full"), "--trace: cannot write /dev/full"},
        {"script dump to a full device",
         Sim("--script '" + Script("\n{\"at\":1,\"do\":\"dump\",\"file\":\"/dev/full\"}\n").string() + "'"),
         "script line 2: cannot write /dev/full"},
        {"prefs dump to a full device", "(" + exe.string() + " prefs dump --data-dir '" + data.string() + "' >/dev/full)",
         "cannot write the output"},
        {"--dump over a file, the disk full", limited + Sim("--dump '" + old.string() + "'", 5) + "\"",
         "--dump: cannot write " + old.string()},
        {"--trace over a file, the disk full", limited + Sim("--trace '" + old.string() + "'", 5) + "\"",
         "--trace: cannot write " + old.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(old) << oldText;
        auto [code, log] = RunCommand(c.command + " 2>&1");
        EXPECT_EQ(code, 1) << log;
        EXPECT_NE(log.find(c.named), std::string::npos) << log;
        EXPECT_EQ(ReadText(old), oldText) << "the file a failed dump would replace is untouched";
        EXPECT_FALSE(fs::exists(old.string() + ".tmp")) << "no temporary left behind";
    }
}

}  // namespace
