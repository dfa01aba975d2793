// The second and third parks at their first start, as the window draws them:
// the keeper on the paved start plaza of the park's own ground, the plaza's
// coins, the first spot with its white square, the world-map ring, and in
// Fern Valley the wild beyond the open north side.
#include <gtest/gtest.h>

#include <string>

#include "WindowRun.h"
#include "app/desktop/Screenshot.h"
#include "engine/platform/Preferences.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;
using app::desktop::Image;
using app::desktop::Screenshot;
using testsupport::Region;
using testsupport::Rgb;
using testsupport::Share;
using testsupport::KeeperPack;
using testsupport::KeeperShirt;
using testsupport::WindowRun;

namespace {

bool CoinGold(Rgb c) { return c.r > 120 && c.g > 95 && c.b < 80 && c.r > c.b + 70; }
bool Paving(Rgb c) { return c.r > 220 && c.g > 205 && c.b > 160 && c.b < c.r - 30; }
bool SpotWhite(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 215 && std::abs(c.r - c.b) < 30; }
bool RingBlue(Rgb c) { return c.b > 180 && c.b > c.r + 80 && c.g > 130; }
bool WildGreen(Rgb c) { return c.g > c.r + 25 && c.g > c.b + 40; }
// The park's bare ground: warm sand, or the canyon's redder sand.
bool Sand(Rgb c) { return c.r > c.b + 25 && c.r - c.g < 25 && c.r < 210; }
// (The canyon's sand, lit by the sun without the ground's own shadow over it,
// is as bright as the paving; its red tells it from the paving's cream.)
bool RedSand(Rgb c) { return c.r > c.b + 45 && c.r - c.g > 30 && c.r < 245; }

struct ParkStart {
    const char* name;
    int level;
    bool (*ground)(Rgb);
    Region groundOnly;  // bare ground below the plaza
    Region coins, spot, ring, wild;
};
void PrintTo(const ParkStart& p, std::ostream* os) { *os << p.name; }

class ParkStartScreenshotTest : public ::testing::TestWithParam<ParkStart> {
protected:
    void SetUp() override {
        if (!WindowRun::CanRun()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(WindowRun::Game()));
    }
    WindowRun run{"park-start"};
};

TEST_P(ParkStartScreenshotTest, TheKeeperStandsOnThePlazaWithTheCoinsAndTheFirstSpot) {
    const ParkStart& p = GetParam();
    // A player who has travelled there: the stored current level names it.
    fs::create_directories(run / "data");
    engine::Preferences::Open(run / "data" / engine::Preferences::FileName);
    engine::Preferences::SetInt("FIRST_TIME_OPENING", 0);
    engine::Preferences::SetInt("CurrentLevel", p.level);
    engine::Preferences::Close();
    const std::string dump = (run / "start.json").string(), shot = (run / "start.png").string();
    const fs::path script = run.Script("start.jsonl", "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                                                      "{\"at\":6.4,\"do\":\"dump\",\"file\":\"" + dump + "\"}\n");
    auto r = run.Play("--width 540 --height 960 --script '" + script.string() + "' --seconds 6.6 --draw-from 6" +
                      " --screenshot-at 6.5:'" + shot + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    const nlohmann::json state = testsupport::ReadJson(dump);
    EXPECT_EQ(state.at("currentLevel"), p.level);

    const Image img = Screenshot::ReadPng(shot);
    ASSERT_EQ(img.width, 540);
    const Region keeper{0.44f, 0.44f, 0.56f, 0.54f};
    EXPECT_GT(Share(img, keeper, KeeperShirt), 0.02) << "the keeper's shirt in the middle";
    EXPECT_GT(Share(img, keeper, KeeperPack), 0.02) << "and the backpack";
    EXPECT_GT(Share(img, {0.35f, 0.45f, 0.45f, 0.55f}, Paving) + Share(img, {0.55f, 0.45f, 0.65f, 0.55f}, Paving), 0.5)
        << "on the paved plaza";
    EXPECT_GT(Share(img, p.groundOnly, p.ground), 0.8) << "the park's own ground " << p.groundOnly;
    EXPECT_GT(Share(img, p.coins, CoinGold), 0.08) << "the plaza's coins " << p.coins;
    EXPECT_GT(Share(img, p.spot, SpotWhite), 0.4) << "the first spot's square " << p.spot;
    EXPECT_GT(Share(img, p.ring, RingBlue), 0.4) << "the ring that leads to the world map " << p.ring;
    if (p.wild.x1 > p.wild.x0) {
        EXPECT_GT(Share(img, p.wild, WildGreen), 0.8) << "the wild beyond the open side " << p.wild;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parks, ParkStartScreenshotTest,
    ::testing::Values(ParkStart{"FernValley", 1, Sand, {0.1f, 0.75f, 0.9f, 0.85f}, {0.2f, 0.36f, 0.8f, 0.43f},
                                {0.4f, 0.63f, 0.6f, 0.7f}, {0.69f, 0.25f, 0.83f, 0.31f}, {0.36f, 0.0f, 0.64f, 0.1f}},
                      ParkStart{"RedCanyon", 2, RedSand, {0.05f, 0.82f, 0.95f, 0.95f}, {0.62f, 0.38f, 0.9f, 0.6f},
                                {0.07f, 0.47f, 0.27f, 0.54f}, {0.46f, 0.72f, 0.61f, 0.78f}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
