// `saurpark prefs set` and `prefs delete`: what they store is what the game
// reads on its next start; bad values and unreadable files change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/sim/SimDriver.h"
#include "support/RunCommand.h"
#include "support/JsonRead.h"
#include "support/TestDataFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using testsupport::At;

class PrefsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
        if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
        fs::remove_all(data);  // the commands make it
    }

    std::pair<int, std::string> Prefs(const std::string& args) {
        return testsupport::RunCommand(exe.string() + " prefs " + args + " --data-dir " + data.string() + " 2>&1");
    }
    // Stderr is dropped here, unlike in Prefs, because a stray warning in the output would make
    // the JSON parse throw.
    json Dump() {
        auto [code, out] = testsupport::RunCommand(exe.string() + " prefs dump --data-dir " + data.string() + " 2>/dev/null");
        EXPECT_EQ(code, 0) << out;
        return json::parse(out);
    }

    fs::path exe;
    const testsupport::TestDataFolder folder{"prefs-command"};
    const fs::path data = folder.Path();
};

TEST_F(PrefsCommandTest, SetAndDeleteChangeWhatTheGameReadsOnItsNextStart) {
    EXPECT_EQ(Prefs("set Cash int 1500").first, 0);
    EXPECT_EQ(Prefs("set FIRST_TIME_OPENING int 0").first, 0);
    EXPECT_EQ(Prefs("set Temperature float -2.5").first, 0);
    EXPECT_EQ(Prefs("set Greeting string 'hello, park'").first, 0);
    EXPECT_EQ(Prefs("set Gone int 7").first, 0);
    EXPECT_EQ(Prefs("delete Gone").first, 0);
    EXPECT_EQ(Prefs("delete NeverThere").first, 0) << "deleting a missing key is not an error";

    json stored = Dump();
    EXPECT_EQ(At(stored, "Cash"), (json{{"type", "int"}, {"value", 1500}}));
    EXPECT_EQ(At(stored, "Temperature"), (json{{"type", "float"}, {"value", -2.5}}));
    EXPECT_EQ(At(stored, "Greeting"), (json{{"type", "string"}, {"value", "hello, park"}}));
    EXPECT_FALSE(stored.contains("Gone"));

    // The game starts with them.
    app::SimOptions o;
    o.host.dataDir = data.string();
    o.host.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    o.seconds = 5.0;
    o.dump = data / "dump.json";
    app::SimDriver(o, {}).Run();
    std::ifstream in(o.dump);
    json dump = json::parse(in);
    EXPECT_EQ(At(dump, "cash"), 1500);
    EXPECT_EQ(At(dump, "prefs/Greeting/value"), "hello, park");
}

TEST_F(PrefsCommandTest, BadValuesAreUsageErrorsAndStoreNothing) {
    ASSERT_EQ(Prefs("set Cash int 10").first, 0);
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"set Cash int 3.5", "\"3.5\" is not a whole number"},
        {"set Cash int 2147483648", "\"2147483648\" is not a whole number"},
        {"set Cash int ''", "\"\" is not a whole number"},
        {"set Cash float 1e60", "\"1e60\" is not a finite number"},
        {"set Cash float nan", "\"nan\" is not a finite number"},
        {"set Cash long 3", "TYPE"},
        {"set Cash int", "VALUE"},
        {"delete", "KEY"},
    };
    for (const auto& c : cases) {
        auto [code, out] = Prefs(c.args);
        EXPECT_EQ(code, 2) << c.args << ": " << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
    }
    EXPECT_EQ(At(Dump(), "Cash/value"), 10);
}

TEST_F(PrefsCommandTest, AFileThatCannotBeReadIsLeftAsItIs) {
    fs::create_directories(data);
    std::ofstream(data / "preferences.sqlite") << "not a database";
    auto [code, out] = Prefs("set Cash int 5");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("preferences.sqlite"), std::string::npos) << out;
    std::ifstream in(data / "preferences.sqlite");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "not a database");
    // Counting the folder's entries also catches a backup, a journal or a fresh database left
    // beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1) << "nothing moved aside";
}

}  // namespace
