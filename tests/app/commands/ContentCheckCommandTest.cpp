// `saurpark content check` passes on the demo park and names the file and the
// place of a fault in a broken copy.
#include <gtest/gtest.h>

#include "support/RunCommand.h"
#include "support/Xvfb.h"
#include "support/TestDataFolder.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the exit code and the output. Stderr is folded into the output, so one search finds a
// message on either stream. Callers quote paths themselves, because args goes to the shell as it
// is.
std::pair<int, std::string> RunCheck(const std::string& args) {
    std::string command = (fs::path(SAURPARK_BINARY_DIR) / "saurpark").string() + " content check " + args + " 2>&1";
    return testsupport::RunCommand(command);
}

TEST(ContentCheckCommandTest, DemoParkIsCleanAndABrokenCopyIsReported) {
    if (!fs::exists(fs::path(SAURPARK_BINARY_DIR) / "saurpark")) GTEST_SKIP() << "saurpark is not built";
    fs::path content = fs::path(SAURPARK_SOURCE_DIR) / "content";
    auto [okCode, okOut] = RunCheck("'" + content.string() + "'");
    EXPECT_EQ(okCode, 0) << okOut;

    const testsupport::TestDataFolder folder("content-check");
    const fs::path copy = folder / "content";
    fs::copy(content, copy, fs::copy_options::recursive);
    {
        std::ofstream level(copy / "levels" / "Level1.json", std::ios::trunc);
        level << "{\"name\": \"Level1\", \"components\": [{\"type\": \"Level\", \"levelStartPos\": \"north\"}]}\n";
    }
    // A sprite the content does not have, and a sprite file that does not say its size.
    fs::remove(copy / "sprites" / "toggle_off.svg");
    { std::ofstream(copy / "sprites" / "broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\">\n</svg>\n"; }
    // A model no code builds, named by a mesh filter and by an override of one:
    // drawn, it would be nothing at all.
    auto rename = [&](const fs::path& file, const std::string& from, const std::string& to) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        std::ofstream(file, std::ios::trunc) << s;
    };
    rename(copy / "templates" / "player" / "Keeper.json", "\"meshName\": \"keeper/Hat\"", "\"meshName\": \"keeper/Cap\"");
    rename(copy / "templates" / "player" / "Keeper.json", "\"meshName\": \"dino/Trex\"", "\"meshName\": \"dino/Tyrant\"");
    auto [badCode, badOut] = RunCheck("'" + copy.string() + "'");
    EXPECT_EQ(badCode, 1) << badOut;
    EXPECT_NE(badOut.find("levels/Level1.json: /components/0/levelStartPos"), std::string::npos) << badOut;
    EXPECT_NE(badOut.find("templates/core/SettingsPanel.json: /children/0/components/2/offSprite: no sprite \"toggle_off\""),
              std::string::npos)
        << badOut;
    EXPECT_NE(badOut.find("sprites/broken.svg: line 1: the <svg> element needs width and height or a viewBox"), std::string::npos)
        << badOut;
    EXPECT_NE(badOut.find("templates/player/Keeper.json: /children/0/children/1/children/0/components/0/meshName: no model is "
                          "called \"keeper/Cap\""),
              std::string::npos)
        << badOut;
    EXPECT_NE(badOut.find("/values/meshName: no model is called \"dino/Tyrant\""), std::string::npos) << badOut;

    // Without a folder named, the check reads the one the environment names,
    // as the game does.
    auto [envCode, envOut] = testsupport::RunCommand("SAURPARK_CONTENT_DIR='" + copy.string() + "' " +
                                                     (fs::path(SAURPARK_BINARY_DIR) / "saurpark").string() +
                                                     " content check 2>&1");
    EXPECT_EQ(envCode, 1) << envOut;
    EXPECT_NE(envOut.find("levels/Level1.json: /components/0/levelStartPos"), std::string::npos) << envOut;

    auto [missingCode, missingOut] = RunCheck("'" + (copy / "nowhere").string() + "'");
    EXPECT_EQ(missingCode, 1) << missingOut;
    EXPECT_NE(missingOut.find("nowhere"), std::string::npos) << missingOut;
}

}  // namespace

namespace {

// A copy of the demo park, changed by `change`, removed at the end.
class BrokenContent {
public:
    // The name keeps the copies of different cases apart, and the process id those of different
    // runs.
    explicit BrokenContent(const std::string& name) {
        dir_ = fs::path(SAURPARK_BINARY_DIR) / "test-data" / ("broken-content-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::copy(fs::path(SAURPARK_SOURCE_DIR) / "content", dir_, fs::copy_options::recursive);
    }
    // Runs at the end of each loop pass below, also when an expectation failed, so no case sees
    // another's changes.
    ~BrokenContent() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// The temporary stream closes at the end of the statement, so a command started next reads the
// complete text. Existing content is replaced.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// A folder that cannot start the game is not "content OK".
TEST(ContentCheckCommandTest, AFolderWithoutTheLoadingAndGameScenesIsAnError) {
    if (!fs::exists(fs::path(SAURPARK_BINARY_DIR) / "saurpark")) GTEST_SKIP() << "saurpark is not built";
    // Each case breaks one link of the start-up chain: no loading scene at all, a loading scene
    // whose game scene is gone, and a loading scene without the component that names the game
    // scene.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* message;
    } cases[] = {
        {"empty", [](const fs::path& d) { fs::remove_all(d); fs::create_directories(d); },
         "scenes/Loading.json: the loading scene is missing"},
        {"no-game-scene", [](const fs::path& d) { fs::remove(d / "scenes" / "Game.json"); },
         "scenes/Game.json: the game scene \"Game\" that the loading scene loads is missing"},
        {"no-load-menu",
         [](const fs::path& d) { Write(d / "scenes" / "Loading.json", "{\"objects\": [{\"name\": \"Nothing\"}]}"); },
         "scenes/Loading.json: no LoadMenu in the loading scene names the game scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenContent content(c.name);
        c.change(content.dir());
        auto [code, out] = RunCheck("'" + content.dir().string() + "'");
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // The success line must not appear next to the error, whatever the exit code says.
        EXPECT_EQ(out.find("content OK"), std::string::npos) << out;
    }
}

// The game on content whose loading or game scene cannot be built ends with
// exit code 1 and the scene's errors, in the headless driver and the window.
TEST(ContentCheckCommandTest, ARunWhoseSceneFailsToLoadExitsOne) {
    const fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
    // One case for each way a scene can fail: text that does not parse, a component type nobody
    // registered, and a file that is not there. In the malformed text the bracket that opens the
    // array is character 13, so the stray brace is reported at column 14.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* message;
    } cases[] = {
        {"loading-scene-malformed", [](const fs::path& d) { Write(d / "scenes" / "Loading.json", "{\"objects\": [}"); },
         "scenes/Loading.json: malformed JSON at line 1, column 14"},
        {"game-scene-unknown-type",
         [](const fs::path& d) { Write(d / "scenes" / "Game.json", "{\"objects\": [{\"components\": [{\"type\": \"Nope\"}]}]}"); },
         "scenes/Game.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        {"game-scene-missing", [](const fs::path& d) { fs::remove(d / "scenes" / "Game.json"); }, "no such file scenes/Game.json"},
    };
    // The windowed half needs a virtual display. Without xvfb-run the headless half still runs and
    // the test does not count as skipped.
    const bool display = fs::exists("/usr/bin/xvfb-run");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenContent content(c.name);
        c.change(content.dir());
        // Saves and preferences go inside the copy, so they vanish with it and the player's own
        // data is not touched.
        const fs::path data = content.dir() / "data";
        auto [code, out] = testsupport::RunCommand(exe.string() + " sim --seconds 8 --content '" + content.dir().string() +
                                                   "' --data-dir '" + data.string() + "' 2>&1");
        EXPECT_EQ(code, 1) << out;
        // The prefix shows that the driver itself reported the scene, not some other failure that
        // also ends with 1.
        EXPECT_NE(out.find("saurpark sim: scene"), std::string::npos) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        if (!display) continue;
        // SDL's dummy driver needs no sound device. The shell expands the sanitizer options so
        // that ones already set are kept: a=1 becomes a=1:detect_leaks=0, and an unset variable
        // leaves just detect_leaks=0.
        auto [playCode, playOut] = testsupport::RunCommand(
            "SDL_AUDIODRIVER=dummy " + testsupport::XvfbRun("640x480x24") +
            // Under AddressSanitizer the GL and D-Bus libraries' own leaks would fail the exit code checked here.
            "env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " + exe.string() +
            " play --no-sound --seconds 8 --width 270 --height 480 --content '" + content.dir().string() + "' --data-dir '" +
            data.string() + "' 2>&1");
        EXPECT_EQ(playCode, 1) << playOut;
        EXPECT_NE(playOut.find(c.message), std::string::npos) << playOut;
    }
}

// A copy of the demo park with values the game cannot take, checked in each
// of the command's forms: every value is named by file and JSON path, and
// the check fails. The pen's level rules are the ones the game logs when a
// pen wakes; content check reports them too.
TEST(ContentCheckCommandTest, AHostileFolderIsRefusedValueByValueInEveryFormOfTheCommand) {
    const fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
    BrokenContent content("hostile");
    const fs::path& d = content.dir();
    auto replace = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(d / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        s.replace(at, from.size(), to);
        Write(d / file, s);
    };
    // A copy of a demo template with one override.
    auto copy = [&](const std::string& name, const std::string& file, const std::string& path, const std::string& type,
                    const std::string& values) {
        fs::create_directories(d / "templates" / "hostile");
        Write(d / "templates" / "hostile" / (name + ".json"),
              "{\"template\": \"" + file + "\", \"overrides\": [{\"path\": \"" + path + "\", \"component\": \"" + type +
                  "\", \"values\": " + values + "}]}");
    };
    replace("levels/Level0.json", R"("rewardAmount": 250, "maxWaitTime": 60, "respawnTime": 600)",
            R"("rewardAmount": 250, "maxWaitTime": 60, "respawnTime": 1e30)");
    replace("templates/progression/PassiveIncomeLevel.json", R"("baseValue": 900)", R"("baseValue": 1e12)");
    const std::string pen = "templates/park/enclosure/Pen.json";
    copy("PenIncome", pen, "", "Enclosure", R"({"passiveIncome": 1e30})");
    copy("PenMultiplier", pen, "", "Enclosure", R"({"levelUpMultiplier": [10, 2147483647, 30]})");
    copy("PenPile", pen, "", "Enclosure", R"({"maxXYZ": [3e9, 1, 1]})");
    copy("PenCashReward", pen, "", "Enclosure", R"({"cashReward": -20})");
    copy("PenOneThreshold", pen, "", "Enclosure", R"({"dinoLevels": [2]})");
    copy("PenNoThresholds", pen, "", "Enclosure", R"({"dinoLevels": []})");
    copy("FreeSpot", "templates/park/TileSpot.json", "", "TilePurchase", R"({"cost": 0})");
    copy("Followers", "templates/progression/UpgradeHouse.json", "House", "UpgradeHouse",
         R"({"followerUpgrades": {"maxLevel": 1, "upgradeInfos": [{"amount": 1e10, "cost": 10}]}})");
    copy("Radius", "templates/progression/UpgradeHouse.json", "House", "UpgradeHouse",
         R"({"charmingRadiusUpgrades": {"maxLevel": 1, "upgradeInfos": [{"amount": -1, "cost": 10}]}})");
    copy("Hire", "templates/food/FeederHouse.json", "Station", "FeederBuildingUpgrades",
         R"({"hireWorkerUpgrades": {"maxLevel": 1, "upgradeInfos": [{"amount": 1e10, "cost": 10}]}})");

    const std::vector<std::vector<std::string>> expected = {
        {"levels/Level0.json: ", "/values/respawnTime: expected a number from 0 to 31536000, got 1e+30"},
        {"templates/progression/PassiveIncomeLevel.json: /components/0/baseValue: expected a number from 0 to 1000000"},
        {"templates/hostile/PenIncome.json: /overrides/0/values/passiveIncome: expected a number from 0 to 10000"},
        {"templates/hostile/PenMultiplier.json: /overrides/0/values/levelUpMultiplier/1: expected an integer from 0 to 1000000"},
        {"templates/hostile/PenPile.json: /overrides/0/values/maxXYZ/0: expected a number from 0 to 100"},
        {"templates/hostile/PenCashReward.json: /overrides/0/values/cashReward: expected an integer from 0 to 1000000"},
        {"templates/hostile/PenOneThreshold.json: /overrides/0/values/dinoLevels: dinoLevels needs at least two thresholds"},
        {"templates/hostile/PenNoThresholds.json: /overrides/0/values/dinoLevels: dinoLevels needs at least two thresholds"},
        {"templates/hostile/FreeSpot.json: /overrides/0/values/cost: expected an integer from 1 to 1000000000, got 0"},
        {"templates/hostile/Followers.json: /overrides/0/values/followerUpgrades/upgradeInfos/0/amount: "
         "upgradeInfos/0/amount must be from 0 to 100, got 1e+10"},
        {"templates/hostile/Radius.json: /overrides/0/values/charmingRadiusUpgrades/upgradeInfos/0/amount: "
         "upgradeInfos/0/amount must be from 0 to 100, got -1"},
        {"templates/hostile/Hire.json: /overrides/0/values/hireWorkerUpgrades/upgradeInfos/0/amount: "
         "upgradeInfos/0/amount must be from 0 to 10, got 1e+10"},
    };
    const std::string dir = "'" + d.string() + "'";
    for (const std::string& form : {"content check --content " + dir, "content --content " + dir + " check", "content check " + dir}) {
        SCOPED_TRACE(form);
        auto [code, out] = testsupport::RunCommand(exe.string() + " " + form + " 2>&1");
        EXPECT_EQ(code, 1) << out;
        EXPECT_EQ(out.find("content OK"), std::string::npos) << out;
        std::istringstream lines(out);
        std::vector<std::string> all;
        for (std::string line; std::getline(lines, line);) all.push_back(line);
        for (const auto& parts : expected) {
            bool found = false;
            for (const std::string& line : all) {
                bool every = true;
                for (const std::string& part : parts) every = every && line.find(part) != std::string::npos;
                found = found || every;
            }
            EXPECT_TRUE(found) << parts.front() << "\n" << out;
        }
    }
}

}  // namespace
