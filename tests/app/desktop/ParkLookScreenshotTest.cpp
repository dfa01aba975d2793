// The first park as the window draws it on a phone, at the start and once
// every spot is bought: the keeper drawn as a person with a shadow beside
// it, the models of the park around, nothing of the empty sky anywhere the
// ground should be, and the counters drawn over it all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WindowRun.h"
#include "app/desktop/Screenshot.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;
using app::desktop::Image;
using app::desktop::Screenshot;
using testsupport::PixelAt;
using testsupport::Region;
using testsupport::Rgb;
using testsupport::Share;
using testsupport::KeeperPack;
using testsupport::KeeperShirt;
using testsupport::WindowRun;

namespace {

bool CoinGold(Rgb c) { return c.r > 180 && c.g > 130 && c.b < 90 && c.r > c.b + 100; }
bool SpotWhite(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 215; }
bool CounterInk(Rgb c) { return std::abs(c.r - 0x2D) < 12 && std::abs(c.g - 0x2A) < 12 && std::abs(c.b - 0x32) < 12; }
// The cobbles of the visitors' paths: a warm brown, redder than the paving.
bool PathCobble(Rgb c) { return c.r > c.g + 25 && c.g > c.b + 15 && c.r > 110 && c.r < 230; }
int Brightness(Rgb c) { return c.r + c.g + c.b; }

// The sky the camera clears to, from its colour at the bottom of the picture
// through a light haze to the top colour (CameraRig: "#BFE3F0", "#4DA6E8"):
// wherever the ground ends, this is what would show.
Rgb SkyAt(int row, int height) {
    const Rgb bottom{0xBF, 0xE3, 0xF0}, top{0x4D, 0xA6, 0xE8};
    const float ndc = 1.0f - 2.0f * (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
    auto mix = [](Rgb a, Rgb b, float t) {
        return Rgb{static_cast<int>(std::lround(a.r + (b.r - a.r) * t)), static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
                   static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
    };
    const Rgb haze = mix(bottom, {255, 255, 255}, 0.25f);
    return ndc < -0.2f ? mix(bottom, haze, (ndc + 1.0f) / 0.8f) : mix(haze, top, (ndc + 0.2f) / 1.2f);
}
// The share of the picture below the interface's top rows that shows sky.
double VoidShare(const Image& img) {
    size_t sky = 0, all = 0;
    for (int y = img.height / 4; y < img.height; ++y) {
        const Rgb want = SkyAt(y, img.height);
        for (int x = 0; x < img.width; ++x) {
            const Rgb c = PixelAt(img, x, y);
            sky += std::abs(c.r - want.r) <= 4 && std::abs(c.g - want.g) <= 4 && std::abs(c.b - want.b) <= 4;
            ++all;
        }
    }
    return static_cast<double>(sky) / static_cast<double>(all);
}

// The share of a region's pixels darker than most of its own ground: a
// shadow is a patch of them.
double DarkShare(const Image& img, Region r, int below) {
    return Share(img, r, [below](Rgb c) { return Brightness(c) < below && !KeeperPack(c) && !KeeperShirt(c); });
}

class ParkLookScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WindowRun::CanRun()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(WindowRun::Game()));
    }
    // Taps the start button once the opening flight has landed (it flies on
    // the very first start only) and takes the picture two seconds later.
    Image StartAndShoot(const std::string& name) {
        const std::string shot = (run / (name + ".png")).string();
        const fs::path script = run.Script(name + ".jsonl", "{\"at\":10,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n");
        auto r = run.Play("--width 540 --height 960 --script '" + script.string() + "' --seconds 12.1 --draw-from 11.5" +
                          " --screenshot-at 12:'" + shot + "'");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
        return Screenshot::ReadPng(shot);
    }
    // What is the same in both pictures: the keeper as a person in the
    // middle with its shadow, no sky in view, the counters on top.
    void ExpectParkDrawn(const Image& img) {
        ASSERT_EQ(img.width, 540);
        const Region keeper{0.44f, 0.44f, 0.56f, 0.54f};
        EXPECT_GT(Share(img, keeper, KeeperShirt), 0.02) << "the keeper's orange shirt";
        EXPECT_GT(Share(img, keeper, KeeperPack), 0.02) << "and green backpack";
        // The sun comes from the right and the front: the shadow falls to the
        // keeper's left, on the same paving as the patch further right.
        const Region shadow{0.36f, 0.46f, 0.47f, 0.55f}, paving{0.62f, 0.46f, 0.73f, 0.55f};
        const int below = 450;  // the lit stones are brighter, their mortar and the shadow darker
        EXPECT_GT(DarkShare(img, shadow, below), DarkShare(img, paving, below) + 0.08) << "the keeper's shadow";
        EXPECT_LT(VoidShare(img), 0.001) << "no empty sky where the ground should be";
        const Region counter{0.68f, 0.03f, 0.95f, 0.07f};
        EXPECT_GT(Share(img, counter, CounterInk), 0.3) << "the cash counter over the park";
        EXPECT_GT(Share(img, {0.66f, 0.02f, 0.76f, 0.08f}, CoinGold), 0.1) << "with its coin";
    }
    WindowRun run{"park-look"};
};

TEST_F(ParkLookScreenshotTest, AtTheStartTheFirstSpotIsAFramedSquareWithACoinAndItsPrice) {
    const Image img = StartAndShoot("start");
    ExpectParkDrawn(img);
    // The entrance walk's spot north of the keeper: its white square in a
    // frame, the coin beside the price over it.
    EXPECT_GT(Share(img, {0.42f, 0.39f, 0.6f, 0.45f}, SpotWhite), 0.4) << "the spot's square";
    EXPECT_GT(Share(img, {0.37f, 0.34f, 0.44f, 0.39f}, CoinGold), 0.1) << "the coin by its price";
}

TEST_F(ParkLookScreenshotTest, OnceEverySpotIsBoughtThePathsLeadOffAndNoSquareIsLeft) {
    // The park bought from a fresh start by the headless game, then opened
    // in the window where the player left it.
    const fs::path script = fs::path(SAURPARK_SOURCE_DIR) / "tests/game/park/sim/buy_whole_park.jsonl";
    auto [code, output] = testsupport::RunCommand("'" + WindowRun::Game().string() + "' sim --data-dir '" + (run / "data").string() +
                                                  "' --script '" + script.string() + "' --seconds 158 2>&1");
    ASSERT_EQ(code, 0) << output;
    const Image img = StartAndShoot("bought");
    ExpectParkDrawn(img);
    EXPECT_GT(Share(img, {0.4f, 0.15f, 0.6f, 0.35f}, PathCobble), 0.1) << "the entrance path leads north";
    EXPECT_LT(Share(img, {0.0f, 0.1f, 1.0f, 1.0f}, SpotWhite), 0.01) << "no spot's square is left";
}

}  // namespace
