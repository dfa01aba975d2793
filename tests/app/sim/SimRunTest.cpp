// Whole-game runs of the headless driver on the demo content: a first start
// on a fresh data folder and a restart on the same folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "app/sim/SimDriver.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class SimRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::path(SAURPARK_BINARY_DIR) / "test-data" / "sim-run" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(data);
        fs::create_directories(data);
    }

    json RunFor(double seconds, const std::string& script = "") {
        app::SimOptions o;
        o.host.dataDir = data.string();
        o.host.seed = 1;
        o.host.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
        o.seconds = seconds;
        o.dump = data / "dump.json";
        app::SimDriver driver(o, app::SimScript::Parse(script, "inline"));
        driver.Run();
        std::ifstream in(o.dump);
        return json::parse(in);
    }

    static int Pref(const json& dump, const char* key, int fallback) {
        if (!dump["prefs"].contains(key)) return fallback;
        return dump["prefs"][key]["value"].get<int>();
    }

    fs::path data;
};

TEST_F(SimRunTest, FirstStartLoadsLevelZeroAndARestartKeepsIt) {
    // The loading screen hands over after about 3.5 s; the start press lets
    // the keeper walk.
    json first = RunFor(9.0,
                        "{\"at\":4.5,\"do\":\"dump\",\"file\":\"" + (data / "before.json").string() + "\"}\n"
                        "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                        "{\"at\":5,\"do\":\"joystick\",\"x\":0,\"z\":1}\n"
                        "{\"at\":6,\"do\":\"joystick\",\"x\":0,\"z\":0}\n"
                        "{\"at\":8.5,\"do\":\"app\",\"event\":\"quit\"}\n");
    std::ifstream beforeFile(data / "before.json");
    json before = json::parse(beforeFile);
    ASSERT_TRUE(before["keeper"].is_object()) << before.dump();
    EXPECT_GT(first["keeper"]["position"][2].get<double>(), before["keeper"]["position"][2].get<double>() + 2.0)
        << "the keeper walked forward after the start press";
    EXPECT_EQ(Pref(first, "FIRST_TIME_OPENING", 1), 0);
    EXPECT_EQ(Pref(first, "CurrentLevel", -99), 0);
    EXPECT_LT(first["time"].get<double>(), 8.9) << "quit ends the run";
    EXPECT_TRUE(first["log"].empty()) << first["log"].dump();
    EXPECT_TRUE(fs::exists(data / "preferences.sqlite"));

    json second = RunFor(2.0);
    EXPECT_EQ(Pref(second, "FIRST_TIME_OPENING", 1), 0);
    EXPECT_EQ(Pref(second, "CurrentLevel", -99), 0);
    EXPECT_TRUE(second["log"].empty()) << second["log"].dump();
}

TEST_F(SimRunTest, WalkingOutOfTheParkMountsAndWalkingBackDismounts) {
    // The demo script, with its dumps moved into this test's folder.
    std::ifstream in(fs::path(SAURPARK_SOURCE_DIR) / "tests/game/player/sim/walk_out_and_back.jsonl");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string script = ss.str();
    for (const char* name : {"keeper-riding.json", "keeper-on-foot.json"}) {
        auto at = script.find(name);
        ASSERT_NE(at, std::string::npos);
        script.replace(at, std::strlen(name), (data / name).string());
    }
    json end = RunFor(25.0, script);
    std::ifstream ridingFile(data / "keeper-riding.json"), onFootFile(data / "keeper-on-foot.json");
    json riding = json::parse(ridingFile), onFoot = json::parse(onFootFile);
    ASSERT_TRUE(riding["keeper"].is_object()) << riding.dump();
    EXPECT_TRUE(riding["keeper"]["riding"].get<bool>());
    EXPECT_FALSE(onFoot["keeper"]["riding"].get<bool>());
    EXPECT_GT(riding["keeper"]["camera"]["zoomOffset"].get<double>(), onFoot["keeper"]["camera"]["zoomOffset"].get<double>());
    EXPECT_TRUE(end["log"].empty()) << end["log"].dump();
}

TEST_F(SimRunTest, AnUnknownTapTargetFailsTheRunNamingIt) {
    try {
        RunFor(2.0, "{\"at\":1,\"do\":\"tap\",\"target\":\"Canvas/NoSuchButton\"}\n");
        FAIL() << "the run should fail";
    } catch (const app::SimFailure& e) {
        EXPECT_NE(std::string(e.what()).find("Canvas/NoSuchButton"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

int RunSaurpark(const std::string& args) {
    fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) return -1;
    int status = std::system((exe.string() + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimCommandLineTest, BadScriptOrArgumentsExitWithTwoAndRunNothing) {
    fs::path dir = fs::path(SAURPARK_BINARY_DIR) / "test-data" / "sim-cli";
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!fs::exists(fs::path(SAURPARK_BINARY_DIR) / "saurpark")) GTEST_SKIP() << "saurpark is not built";
    {
        std::ofstream bad(dir / "bad.jsonl");
        bad << "{\"at\":0,\"do\":\"dump\",\"file\":\"" << (dir / "early.json").string() << "\"}\n";
        bad << "{\"at\":1,\"do\":\"teleport\"}\n";
    }
    EXPECT_EQ(RunSaurpark("sim --data-dir " + dir.string() + " --script " + (dir / "bad.jsonl").string()), 2);
    EXPECT_FALSE(fs::exists(dir / "early.json")) << "nothing runs when a line is bad";
    EXPECT_EQ(RunSaurpark("sim --fps 0"), 2);
    EXPECT_EQ(RunSaurpark("sim --clock yesterday --data-dir " + dir.string()), 2);
    EXPECT_EQ(RunSaurpark("sim --no-such-option"), 2);
}

}  // namespace
