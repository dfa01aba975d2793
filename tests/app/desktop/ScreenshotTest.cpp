// Runs the built game under a virtual X display and looks at its screenshot.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/desktop/Screenshot.h"
#include "support/TutorialDone.h"
#include "support/Xvfb.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using app::desktop::Image;
using app::desktop::Screenshot;

namespace {

const fs::path kGame = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
const fs::path kContent = fs::path(SAURPARK_SOURCE_DIR) / "tests/fixtures/desktop/content";

struct RunResult {
    int code = -1;
    std::string output;
};

// Runs command and keeps what it printed in log, for a look after a failure.
RunResult RunShell(const std::string& command, const fs::path& log) {
    auto [code, output] = testsupport::RunCommand(command + " 2>&1");
    std::ofstream(log) << output;
    return {code, output};
}

class DesktopScreenshot : public ::testing::Test {
protected:
    // Under AddressSanitizer the game's memory errors still fail the run, but
    // leak checking is off for it: the GL driver and D-Bus leave blocks behind
    // in libraries that are unloaded before the leak report can name them.
    std::string Play(const std::string& args) const {
        return "env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" + kGame.string() + "' play --no-sound --content '" + kContent.string() + "' --data-dir '" +
               (dir / "data").string() + "' " + args;
    }
    testsupport::TempFolder folder;
    fs::path dir = folder.Path();
};

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& img, float fx, float fy) {
    int x = static_cast<int>(fx * static_cast<float>(img.width));
    int y = static_cast<int>(fy * static_cast<float>(img.height));
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The ground's material colour under the sun and sky: each channel a little
// brighter or darker than the material, never another hue.
void ExpectGround(Rgb c, const char* where) {
    const Rgb material{0x4C, 0x9E, 0x3A};
    auto ratio = [](int got, int want) { return static_cast<double>(got) / want; };
    for (double r : {ratio(c.r, material.r), ratio(c.g, material.g), ratio(c.b, material.b)}) {
        EXPECT_GT(r, 0.85) << where << " " << Describe(c);
        EXPECT_LT(r, 1.35) << where << " " << Describe(c);
    }
    EXPECT_GT(c.g, c.r + 40) << where << " " << Describe(c);
}

}  // namespace

TEST_F(DesktopScreenshot, DrawsTheParkWithGroundWhereTheGroundIs) {
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    fs::path shot = dir / "shot.png";
    RunResult r = RunShell(testsupport::XvfbRun("1280x720x24") +
                          Play("--width 480 --height 640 --screenshot '" + shot.string() + "' --seconds 1.5"),
                      dir / "log.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    Image img = Screenshot::ReadPng(shot);
    ASSERT_EQ(img.width, 480);
    ASSERT_EQ(img.height, 640);

    // Not blank: the scene has many shades, not one clear colour.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u);

    // The camera looks down at 45 degrees on a 10 x 10 ground: it spans the
    // middle 59 % of the picture's height and all of its width.
    ExpectGround(At(img, 0.1f, 0.5f), "left of the crate");
    ExpectGround(At(img, 0.9f, 0.5f), "right of the crate");
    ExpectGround(At(img, 0.5f, 0.28f), "behind the crate");
    // Beyond its far and near edges the sky colour shows, exactly.
    for (float y : {0.08f, 0.95f}) {
        Rgb sky = At(img, 0.5f, y);
        EXPECT_NEAR(sky.r, 0x87, 2) << Describe(sky);
        EXPECT_NEAR(sky.g, 0xBE, 2) << Describe(sky);
        EXPECT_NEAR(sky.b, 0xE6, 2) << Describe(sky);
    }
    // The red crate stands in the middle.
    Rgb crate = At(img, 0.5f, 0.46f);
    EXPECT_GT(crate.r, crate.g * 2) << Describe(crate);

    // The canvas on top: a 200 x 40 cash bar 20 px from the top left, filled
    // to 60 % in gold over its dark back, with white text across it.
    auto px = [&](int x, int y) { return At(img, (x + 0.5f) / 480.0f, (y + 0.5f) / 640.0f); };
    Rgb gold = px(30, 25), back = px(210, 25);
    EXPECT_EQ(gold.r, 0xF0) << Describe(gold);
    EXPECT_EQ(gold.g, 0xC0) << Describe(gold);
    EXPECT_EQ(gold.b, 0x20) << Describe(gold);
    EXPECT_EQ(back.r, 0x20) << Describe(back);
    int white = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 220; ++x) {
            Rgb c = px(x, y);
            white += c.r > 240 && c.g > 240 && c.b > 240;
        }
    EXPECT_GT(white, 40) << "the amount is written on the bar";
}

TEST_F(DesktopScreenshot, WithoutADisplayItSaysWhatToDoAndExitsWithTwo) {
    RunResult r = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY " + Play("--seconds 1"), dir / "log.txt");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("saurpark sim"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("DISPLAY"), std::string::npos) << r.output;
}

TEST_F(DesktopScreenshot, WrongArgumentsAreUsageErrors) {
    for (const char* args : {"--width abc", "--screenshot out.png", "--seconds -1", "--height 10", "--frobnicate"}) {
        RunResult r = RunShell(Play(args), dir / "log.txt");
        EXPECT_EQ(r.code, 2) << args << ": " << r.output;
        EXPECT_FALSE(r.output.empty()) << args;
    }
}

// The demo park itself: after the loading screen the keeper stands in the
// middle of the park's sand-coloured ground, with the wild green beyond it.
TEST_F(DesktopScreenshot, TheDemoParkShowsTheKeeperOnTheGround) {
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    fs::path shot = dir / "park.png";
    testsupport::FinishTutorial(dir / "data");  // the park itself, without the opening flight over it
    std::string play = "env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" + kGame.string() +
                       "' play --no-sound --data-dir '" + (dir / "data").string() + "' --width 540 --height 960" +
                       " --screenshot '" + shot.string() + "' --seconds 6";
    RunResult r = RunShell(testsupport::XvfbRun("1280x1024x24") + play, dir / "log.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    Image img = Screenshot::ReadPng(shot);
    ASSERT_EQ(img.width, 540);

    // The keeper in the middle, drawn as a person: an orange shirt and a
    // green backpack among the pixels round the middle of the picture, on
    // the paved plaza (neither colour is the paving's).
    int shirt = 0, pack = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 220; x < 320; ++x) {
            Rgb c = At(img, (x + 0.5f) / 540.0f, (y + 0.5f) / 960.0f);
            shirt += c.r > 170 && c.g > 80 && c.g < 170 && c.b < 90 && c.r > c.g + 50;
            pack += c.g > c.r + 30 && c.g > c.b + 30;
        }
    EXPECT_GT(shirt, 40) << "the keeper's orange shirt";
    EXPECT_GT(pack, 40) << "the keeper's backpack";
    for (auto [fx, fy] : {std::pair{0.3f, 0.5f}, std::pair{0.7f, 0.7f}, std::pair{0.5f, 0.2f}}) {
        Rgb ground = At(img, fx, fy);
        EXPECT_GT(ground.r, ground.b + 15) << "sand-coloured park ground at " << fx << "," << fy << " " << Describe(ground);
        EXPECT_GE(ground.r, ground.g) << Describe(ground);
    }
    Rgb wild = At(img, 0.5f, 0.97f);
    EXPECT_GT(wild.g, wild.r + 15) << "the wild ground beyond the park " << Describe(wild);
    EXPECT_GT(wild.g, wild.b + 15) << Describe(wild);
}
