// `saurpark content check` passes on the demo park and names the file and the
// place of a fault in a broken copy.
#include <gtest/gtest.h>

#include "support/RunCommand.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::pair<int, std::string> RunCheck(const std::string& args) {
    std::string command = (fs::path(SAURPARK_BINARY_DIR) / "saurpark").string() + " content check " + args + " 2>&1";
    return testsupport::RunCommand(command);
}

TEST(ContentCheckCommandTest, DemoParkIsCleanAndABrokenCopyIsReported) {
    if (!fs::exists(fs::path(SAURPARK_BINARY_DIR) / "saurpark")) GTEST_SKIP() << "saurpark is not built";
    fs::path content = fs::path(SAURPARK_SOURCE_DIR) / "content";
    auto [okCode, okOut] = RunCheck("'" + content.string() + "'");
    EXPECT_EQ(okCode, 0) << okOut;

    fs::path copy = fs::path(SAURPARK_BINARY_DIR) / "test-data" / ("content-check-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::copy(content, copy, fs::copy_options::recursive);
    {
        std::ofstream level(copy / "levels" / "Level1.json", std::ios::trunc);
        level << "{\"name\": \"Level1\", \"components\": [{\"type\": \"Level\", \"levelStartPos\": \"north\"}]}\n";
    }
    // A sprite the content does not have, and a sprite file that does not say its size.
    fs::remove(copy / "sprites" / "toggle_off.svg");
    { std::ofstream(copy / "sprites" / "broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\">\n</svg>\n"; }
    auto [badCode, badOut] = RunCheck("'" + copy.string() + "'");
    EXPECT_EQ(badCode, 1) << badOut;
    EXPECT_NE(badOut.find("levels/Level1.json: /components/0/levelStartPos"), std::string::npos) << badOut;
    EXPECT_NE(badOut.find("templates/core/SettingsPanel.json: /children/0/components/2/offSprite: no sprite \"toggle_off\""),
              std::string::npos)
        << badOut;
    EXPECT_NE(badOut.find("sprites/broken.svg: line 1: the <svg> element needs width and height or a viewBox"), std::string::npos)
        << badOut;

    auto [missingCode, missingOut] = RunCheck("'" + (copy / "nowhere").string() + "'");
    EXPECT_EQ(missingCode, 1) << missingOut;
    EXPECT_NE(missingOut.find("nowhere"), std::string::npos) << missingOut;
    fs::remove_all(copy);
}

}  // namespace
