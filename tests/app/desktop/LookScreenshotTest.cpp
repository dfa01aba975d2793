// The interface's look as the window draws it, under a virtual X display:
// the game's own sprites over a plain sky (tests/fixtures/desktop/look).
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/desktop/Screenshot.h"
#include "engine/platform/Preferences.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using app::desktop::Image;
using app::desktop::Screenshot;

namespace {

const fs::path kGame = fs::path(SAURPARK_BINARY_DIR) / "saurpark";

struct Rgb {
    int r, g, b;
};
std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

Rgb At(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}
// The camera's clear colour: the scene behind the interface.
bool IsSky(Rgb c) { return std::abs(c.r - 0x87) <= 2 && std::abs(c.g - 0xBE) <= 2 && std::abs(c.b - 0xE6) <= 2; }

// How far in from a box's top-left corner the picture starts: along the
// diagonal, and straight down from the middle of its top edge.
struct Insets {
    int diagonal = -1, edge = -1;
};
Insets PanelInsets(const Image& img, int x0, int y0, int width) {
    Insets in;
    for (int t = 0; t < 60 && in.diagonal < 0; ++t)
        if (!IsSky(At(img, x0 + t, y0 + t))) in.diagonal = t;
    for (int t = 0; t < 60 && in.edge < 0; ++t)
        if (!IsSky(At(img, x0 + width / 2, y0 + t))) in.edge = t;
    return in;
}

class LookScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(kGame)) << kGame;
        dir = fs::temp_directory_path() / ("saurpark-look-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(SAURPARK_SOURCE_DIR) / "tests/fixtures/desktop/look", dir / "content", fs::copy_options::recursive);
        fs::copy(fs::path(SAURPARK_SOURCE_DIR) / "content/sprites", dir / "content/sprites", fs::copy_options::recursive);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);  // a failure keeps its pictures to look at
    }

    // One run of the game on the fixture with this data folder: its last
    // frame. Without sound unless `device`: then SDL's silent stand-in device
    // is the sound device, as a machine with speakers has one.
    Image Shot(const std::string& data, bool device = false) {
        fs::path png = dir / (data + ".png"), log = dir / (data + ".log");
        std::string command =
            testsupport::XvfbRun("1280x1024x24") + "env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " +
            (device ? "SDL_AUDIODRIVER=dummy '" : "'") + kGame.string() + "' play " + (device ? "" : "--no-sound ") +
            "--content '" + (dir / "content").string() + "' --data-dir '" +
            (dir / data).string() + "' --width 480 --height 640 --screenshot '" + png.string() + "' --seconds 0.5 > '" +
            log.string() + "' 2>&1";
        int status = std::system(command.c_str());
        std::stringstream output;
        output << std::ifstream(log).rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();
        EXPECT_EQ(output.str().find("[error]"), std::string::npos) << output.str();
        EXPECT_EQ(output.str().find("no window icon"), std::string::npos) << "the window shows the game's icon: " << output.str();
        return Screenshot::ReadPng(png);
    }

    fs::path dir;
};

TEST_F(LookScreenshot, TheJoystickBaseIsRound) {
    Image img = Shot("data");
    ASSERT_EQ(img.width, 480);
    // Its box is 20..220 on both axes: the corners show the sky behind it...
    for (auto [x, y] : {std::pair{22, 22}, std::pair{217, 22}, std::pair{22, 217}, std::pair{217, 217}, std::pair{40, 40}})
        EXPECT_TRUE(IsSky(At(img, x, y))) << x << "," << y << " " << At(img, x, y);
    // ...while the middle of each side is on the white rim and the centre is veiled.
    for (auto [x, y] : {std::pair{120, 28}, std::pair{28, 120}, std::pair{212, 120}, std::pair{120, 212}}) {
        Rgb rim = At(img, x, y);
        EXPECT_GT(rim.r, 200) << x << "," << y << " " << rim;
    }
    Rgb centre = At(img, 120, 120);
    EXPECT_FALSE(IsSky(centre)) << centre;
    EXPECT_GT(centre.r, 0x87 + 20) << "lighter than the sky " << centre;
}

TEST_F(LookScreenshot, ANineSlicedPanelKeepsItsCornerRadiusAtTwoSizes) {
    Image img = Shot("data");
    // The same panel sprite over a 120 x 120 box at (260, 20) and a 400 x 200 box at (40, 260).
    Insets small = PanelInsets(img, 260, 20, 120), big = PanelInsets(img, 40, 260, 400);
    ASSERT_GE(small.diagonal, 0);
    ASSERT_GE(big.diagonal, 0);
    EXPECT_NEAR(small.diagonal, big.diagonal, 1) << "the corners are the same size";
    EXPECT_NEAR(small.edge, big.edge, 1) << "so are the borders";
    EXPECT_GE(small.diagonal, small.edge + 5) << "and the corners are rounded";
    // Stretched instead of sliced, the big panel's corner would be about 3 times wider: 40 and more.
    EXPECT_LT(big.diagonal, 20);
    // The middle is the panel's cream face.
    Rgb face = At(img, 240, 360);
    EXPECT_GT(face.r, 240) << face;
    EXPECT_GT(face.r, face.b + 15) << face;
}

TEST_F(LookScreenshot, ToggledSoundChangesTheSwitchsPixels) {
    Image on = Shot("on", true);
    // The same game with the sound turned off in the stored settings.
    fs::create_directories(dir / "off");
    engine::Preferences::Open(dir / "off" / "preferences.sqlite");
    engine::Preferences::SetInt("SoundOn", 0);
    ASSERT_TRUE(engine::Preferences::Save());
    engine::Preferences::Close();
    Image off = Shot("off", true);

    // The switch's box: 20..148 across, 490..618 down.
    int changed = 0, greenOn = 0, greenOff = 0;
    for (int y = 490; y < 618; ++y)
        for (int x = 20; x < 148; ++x) {
            Rgb a = At(on, x, y), b = At(off, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            greenOn += a.g > a.r + 60 && a.g > a.b + 60;
            greenOff += b.g > b.r + 60 && b.g > b.b + 60;
        }
    EXPECT_GT(changed, 1500) << "the switch's picture changes";
    EXPECT_GT(greenOn, 1500) << "on is green";
    EXPECT_EQ(greenOff, 0) << "off is grey";
    // Outside the switch nothing changes.
    for (auto [x, y] : {std::pair{320, 80}, std::pair{120, 120}, std::pair{240, 360}}) {
        Rgb a = At(on, x, y), b = At(off, x, y);
        EXPECT_EQ(a.r, b.r);
        EXPECT_EQ(a.g, b.g);
        EXPECT_EQ(a.b, b.b);
    }

    // Sound on in the settings but no sound device: nothing is heard, and the
    // switch shows it as off does.
    Image silent = Shot("silent");
    int greenSilent = 0, likeOff = 0;
    for (int y = 490; y < 618; ++y)
        for (int x = 20; x < 148; ++x) {
            Rgb a = At(silent, x, y), b = At(off, x, y);
            greenSilent += a.g > a.r + 60 && a.g > a.b + 60;
            likeOff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 60;
        }
    EXPECT_EQ(greenSilent, 0) << "no green switch without a sound device";
    EXPECT_GT(likeOff, 128 * 128 * 9 / 10) << "the switch reads off";
}

}  // namespace
