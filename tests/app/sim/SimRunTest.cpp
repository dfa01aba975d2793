// Whole-game runs of the headless driver on the demo content: a first start
// on a fresh data folder and a restart on the same folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#include "support/RunCommand.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using testsupport::At;

class SimRunTest : public ::testing::Test {
protected:
    json RunFor(double seconds, const std::string& script = "", const fs::path& log = {}) {
        app::SimOptions o = sim.Options(seconds);
        o.log = log;
        return sim.PlayToDump(o, script, "dump.json");
    }

    static int Pref(const json& dump, const char* key, int fallback) {
        if (!At(dump, "prefs").contains(key)) return fallback;
        return At(dump, "prefs").at(key).at("value").get<int>();
    }

    testsupport::SimRun sim{"sim-run"};
};

TEST_F(SimRunTest, FirstStartLoadsLevelZeroAndARestartKeepsIt) {
    // The loading screen hands over after about 3.5 s; the start press lets
    // the keeper walk.
    json first = RunFor(9.0,
                        sim.Dump(4.5, "before.json") +
                        "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                        "{\"at\":5,\"do\":\"joystick\",\"x\":0,\"z\":1}\n"
                        "{\"at\":6,\"do\":\"joystick\",\"x\":0,\"z\":0}\n"
                        "{\"at\":8.5,\"do\":\"app\",\"event\":\"quit\"}\n");
    json before = sim.Read("before.json");
    ASSERT_TRUE(before.contains("keeper")) << before.dump();
    EXPECT_GT(At(first, "keeper/position/2").get<double>(), At(before, "keeper/position/2").get<double>() + 2.0)
        << "the keeper walked forward after the start press";
    EXPECT_EQ(Pref(first, "FIRST_TIME_OPENING", 1), 0);
    EXPECT_EQ(Pref(first, "CurrentLevel", -99), 0);
    EXPECT_LT(At(first, "time").get<double>(), 8.9) << "quit ends the run";
    EXPECT_TRUE(At(first, "log").empty()) << At(first, "log").dump();
    EXPECT_TRUE(fs::exists(sim / "preferences.sqlite"));

    json second = RunFor(2.0);
    EXPECT_EQ(Pref(second, "FIRST_TIME_OPENING", 1), 0);
    EXPECT_EQ(Pref(second, "CurrentLevel", -99), 0);
    EXPECT_TRUE(At(second, "log").empty()) << At(second, "log").dump();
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
        script.replace(at, std::strlen(name), sim.File(name));
    }
    json end = RunFor(25.0, script);
    json riding = sim.Read("keeper-riding.json"), onFoot = sim.Read("keeper-on-foot.json");
    ASSERT_TRUE(riding.contains("keeper")) << riding.dump();
    EXPECT_TRUE(At(riding, "keeper/riding").get<bool>());
    EXPECT_FALSE(At(onFoot, "keeper/riding").get<bool>());
    EXPECT_GT(At(riding, "keeper/camera/zoomOffset").get<double>(), At(onFoot, "keeper/camera/zoomOffset").get<double>());
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log").dump();
}

TEST_F(SimRunTest, AnUnknownTapTargetFailsTheRunNamingIt) {
    try {
        RunFor(2.0, "{\"at\":1,\"do\":\"tap\",\"target\":\"Canvas/NoSuchButton\"}\n");
        // Reached only when the run did not throw. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "the run should fail";
    } catch (const app::SimFailure& e) {
        EXPECT_NE(std::string(e.what()).find("Canvas/NoSuchButton"), std::string::npos) << e.what();
    }
}

// What acceptance checks drive and read: preferences set by the script, the
// log file, and the sounds and haptic pulses in the dump.
TEST_F(SimRunTest, ScriptedPreferencesActAsIfTheGameHadWrittenThem) {
    json end = RunFor(6.0,
                   "{\"at\":0,\"do\":\"pref\",\"key\":\"Cash\",\"int\":1000}\n"
                   "{\"at\":1,\"do\":\"pref\",\"key\":\"Note\",\"string\":\"kept\"}\n"
                   "{\"at\":1,\"do\":\"pref\",\"key\":\"Gone\",\"float\":0.25}\n" +
                       sim.Dump(1.5, "mid.json") +
                       "{\"at\":2,\"do\":\"pref\",\"key\":\"Gone\",\"delete\":true}\n");
    json mid = sim.Read("mid.json");
    EXPECT_EQ(At(mid, "prefs/Gone"), (json{{"type", "float"}, {"value", 0.25}}));
    EXPECT_EQ(At(mid, "prefs/Note/value"), "kept");
    // Set before the game scene came up: the game starts with that cash.
    EXPECT_EQ(At(end, "cash"), 1000);
    EXPECT_FALSE(At(end, "prefs").contains("Gone"));

    // Flushed with the game's own changes when it closed: a restart has them.
    json again = RunFor(1.0, "");
    EXPECT_EQ(At(again, "prefs/Cash/value"), 1000);
    EXPECT_EQ(At(again, "prefs/Note/value"), "kept");
    EXPECT_FALSE(At(again, "prefs").contains("Gone"));
}

TEST_F(SimRunTest, TheLogFileHasEveryLineWithItsGameTime) {
    // A stored level the park does not have: the game says so when it starts.
    RunFor(5.0,
        "{\"at\":0,\"do\":\"pref\",\"key\":\"FIRST_TIME_OPENING\",\"int\":0}\n"
        "{\"at\":0,\"do\":\"pref\",\"key\":\"CurrentLevel\",\"int\":7}\n",
        sim / "run.log");
    std::ifstream in(sim / "run.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    const std::regex shape(R"(\d+\.\d{3} \[(info|warning|error)\] .+)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;
    auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("[error] The stored current level 7 is not a level of this game (3 levels); the first level is "
                      "loaded") != std::string::npos;
    });
    ASSERT_NE(it, lines.end()) << ::testing::PrintToString(lines);
    const double at = std::stod(*it);
    EXPECT_GT(at, 1.0) << "written when the game scene started, not at the start of the run";
    EXPECT_LT(at, 5.0);
}

TEST_F(SimRunTest, ARunsDumpListsOnlyTheErrorsOfThatRun) {
    // Two runs in one process, as a test program or a restarting bot makes them.
    const std::string returning = "{\"at\":0,\"do\":\"pref\",\"key\":\"FIRST_TIME_OPENING\",\"int\":0}\n";
    json bad = RunFor(5.0, returning + "{\"at\":0,\"do\":\"pref\",\"key\":\"CurrentLevel\",\"int\":7}\n");
    ASSERT_EQ(At(bad, "log").size(), 1u) << At(bad, "log");
    json good = RunFor(5.0, returning + "{\"at\":0,\"do\":\"pref\",\"key\":\"CurrentLevel\",\"int\":0}\n");
    EXPECT_EQ(At(good, "log"), json::array());
}

TEST_F(SimRunTest, TheDumpListsTheSoundsPlayedAndThePulsesGivenInOrder) {
    // Walk out of the park: footsteps, then the landing on the mount pulses.
    json end = RunFor(12.0,
                   "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                   "{\"at\":5,\"do\":\"joystick\",\"x\":0,\"z\":-1}\n" + sim.Dump(5.0, "before.json"));
    json before = sim.Read("before.json");
    EXPECT_EQ(At(before, "sounds"), json::array());
    EXPECT_EQ(At(before, "haptics"), json::array());

    const json& sounds = At(end, "sounds");
    ASSERT_FALSE(sounds.empty());
    double last = 5.0;
    for (const auto& s : sounds) {
        EXPECT_GE(At(s, "time").get<double>(), last) << "in order, after the walk began";
        last = At(s, "time").get<double>();
        EXPECT_TRUE(std::regex_match(At(s, "clip").get<std::string>(), std::regex("player_step_[123]"))) << s;
    }
    ASSERT_EQ(At(end, "haptics").size(), 1u) << At(end, "haptics");
    EXPECT_EQ(At(end, "haptics/0/ms"), 60) << "the landing on the mount";
    EXPECT_GT(At(end, "haptics/0/time").get<double>(), At(sounds, "0/time").get<double>());
    EXPECT_EQ(At(end, "keeper/riding"), true);

    // With the sound and vibration settings off, nothing plays and nothing pulses.
    fs::remove_all(sim.Data());
    json quiet = RunFor(12.0,
                     "{\"at\":0,\"do\":\"pref\",\"key\":\"SoundOn\",\"int\":0}\n"
                     "{\"at\":0,\"do\":\"pref\",\"key\":\"VibrationOn\",\"int\":0}\n"
                     "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                     "{\"at\":5,\"do\":\"joystick\",\"x\":0,\"z\":-1}\n");
    EXPECT_EQ(At(quiet, "keeper/riding"), true);
    EXPECT_EQ(At(quiet, "sounds"), json::array());
    EXPECT_EQ(At(quiet, "haptics"), json::array());
}

TEST_F(SimRunTest, ALogFileThatCannotBeWrittenFailsTheRunNamingIt) {
    try {
        // The log's parent folder does not exist, and the run is expected to fail and not to
        // create it.
        RunFor(1.0, "", sim / "no-such-folder" / "run.log");
        FAIL() << "the run should fail";
    } catch (const app::SimFailure& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder/run.log"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// Returns the exit code and discards all output. A program that is not built gives -1, which
// matches none of the expected codes.
int RunSaurpark(const std::string& args) {
    fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) return -1;
    return testsupport::RunCommand(exe.string() + " " + args + " >/dev/null 2>&1").first;
}

TEST(SimCommandLineTest, BadScriptOrArgumentsExitWithTwoAndRunNothing) {
    const testsupport::TestDataFolder folder("sim-cli");
    const fs::path& dir = folder.Path();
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

// Numbers on the command line must be finite and within their stated range;
// each fault is a usage error (exit 2) naming the option, never a silent
// acceptance, an endless run or a 300-digit range.
TEST(SimCommandLineTest, NumbersOutOfRangeAreUsageErrorsNamingTheRange) {
    const fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
    const testsupport::TestDataFolder folder("sim-cli");
    const fs::path& dir = folder.Path();
    std::ofstream(dir / "a-file") << "x";
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"sim --seconds nan", "--seconds: \"nan\" is not a number over 0..1000000"},
        {"sim --seconds inf", "--seconds: \"inf\" is not a number"},
        {"sim --seconds 1e12", "--seconds: \"1e12\" is not a number over 0..1000000"},
        {"sim --seconds abc", "--seconds: \"abc\" is not a number"},
        {"sim --seconds 0", "--seconds: \"0\" is not a number"},
        {"sim --seed -1", "--seed: \"-1\" is not a whole number 0..18446744073709551615"},
        {"sim --seed 1e23", "--seed: \"1e23\" is not a whole number"},
        {"sim --seed 100000000000000000000000", "--seed: \"100000000000000000000000\" is not a whole number"},
        {"sim --fps 1.5", "--fps: \"1.5\" is not a whole number 1..1000"},
        {"sim --data-dir " + (dir / "a-file").string(), "is not a folder"},
        {"play --seconds nan", "--seconds: \"nan\" is not a number"},
        {"play --seed -1", "--seed: \"-1\" is not a whole number"},
        {"play --data-dir " + (dir / "a-file").string(), "is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Bounded: before the checks --seconds nan ran forever.
        auto [code, out] = testsupport::RunCommand("timeout 20 " + exe.string() + " " + c.args + " 2>&1 </dev/null");
        EXPECT_EQ(code, 2) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_LT(out.size(), 400u) << "a short message, not a range of 300 digits";
    }
}

// A line that fails while it runs names its line, like a line that fails to
// parse: here a clock pushed past year 9999 by jumps each within range.
TEST(SimCommandLineTest, ALineThatFailsWhileRunningNamesItsLine) {
    const fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
    const testsupport::TestDataFolder folder("sim-cli");
    const fs::path& dir = folder.Path();
    {
        std::ofstream script(dir / "clock.jsonl");
        script << "# jumps of about 317 years\n";
        for (int i = 0; i < 30; ++i) script << "{\"at\":0.5,\"do\":\"clock\",\"advance\":1e10}\n";
    }
    auto [code, out] = testsupport::RunCommand(exe.string() + " sim --seconds 1 --data-dir " + (dir / "data").string() +
                                               " --script " + (dir / "clock.jsonl").string() + " 2>&1");
    EXPECT_EQ(code, 1) << out;
    // 2026 + 25 jumps of 317 years passes 9999 at the 26th jump, on line 27.
    EXPECT_NE(out.find("script line 27: the fake wall clock cannot pass year 9999"), std::string::npos) << out;
}

}  // namespace
