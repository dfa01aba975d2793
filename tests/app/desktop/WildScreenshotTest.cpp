// The wild's panels as a player reaches them, played in the real window at a
// phone's size and a desktop's: the banner of a discovered landmark, the
// countdown over an alpha's lair and the banner of its arrival, the arrow at
// the screen's edge pointing back at the alpha, and the stable's panel with
// its slots.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WindowPictures.h"
#include "WindowRun.h"
#include "app/desktop/Screenshot.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;
using app::desktop::Image;
using app::desktop::Screenshot;
using testsupport::Region;
using testsupport::Rgb;
using testsupport::Share;
using testsupport::WindowRun;

namespace {

using namespace windowtest;

// The banner the discovery and the arrival share, high in the middle.
Region Banner(const WindowSize& s) { return Place(UiBox{{0.5f, 1}, {0.5f, 1}, {900, 200}, {0, -460}}, s); }

bool Cream(Rgb c) { return c.r >= 245 && c.g >= 230 && c.b >= 190 && c.b <= 235 && c.r - c.b > 15; }
bool Night(Rgb c) { return std::abs(c.r - 59) < 14 && std::abs(c.g - 42) < 14 && std::abs(c.b - 90) < 16; }
bool Tick(Rgb c) { return std::abs(c.r - 108) < 20 && std::abs(c.g - 194) < 20 && std::abs(c.b - 74) < 20; }

const std::string kStart = "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n";

struct WildCase {
    const char* name;
    std::string script;
    std::vector<double> shots;
    std::function<void(const std::vector<Image>&, const WindowSize&)> check;
};
void PrintTo(const WildCase& c, std::ostream* os) { *os << c.name; }

const std::vector<WildCase> kCases = {
    // Riding into the meteor's crater: the banner names it while the camera
    // looks at the meteor.
    {"DiscoveryBanner", kStart + "{\"at\":5,\"do\":\"walk-to\",\"object\":\"Meteor\",\"within\":4}\n", {12.6, 14.6},
     [](const std::vector<Image>& shots, const WindowSize& s) {
         ExpectDrawn(shots.at(0), Banner(s), "the discovery banner", 12, 0.85);
         ExpectShare(shots.at(0), Banner(s), Cream, 0.3, "the banner's cream face");
         ExpectShare(shots.at(0), Banner(s), White, 0.02, "\"Meteor Discovered\"");
         ExpectShare(shots.at(0), Banner(s), Gold, 0.02, "the banner's star");
         EXPECT_LT(Share(shots.at(1), Banner(s), Cream), 0.05) << "it has closed itself";
     }},
    // Up to the Triceratops lair: its countdown floats over it; the wall
    // clock pushed past its opening brings the alpha out with the arrival
    // banner; riding away back to the park, the arrow points back at it.
    {"LairCountdownAndArrival",
     kStart + "{\"at\":5,\"do\":\"walk-to\",\"object\":\"TriceratopsLair\",\"within\":4}\n"
              "{\"at\":26,\"do\":\"clock\",\"advance\":1200}\n"
              "{\"at\":28.5,\"do\":\"walk-to\",\"object\":\"ParkMarker\",\"within\":2}\n",
     {25.0, 26.6, 28.4, 34.0},
     [](const std::vector<Image>& shots, const WindowSize& s) {
         const Region view{0.15f, 0.1f, 0.85f, 0.7f};
         ExpectShare(shots.at(0), view, Night, 0.004, "the countdown's dark panel over the lair");
         ExpectShare(shots.at(0), view, White, 0.001, "its time");
         ExpectShare(shots.at(1), Banner(s), Night, 0.3, "the arrival banner");
         ExpectShare(shots.at(1), Banner(s), White, 0.02, "\"Alpha Triceratops Arrived\"");
         EXPECT_LT(Share(shots.at(2), view, Night), Share(shots.at(0), view, Night) * 0.5) << "the countdown and the banner are gone";
         // Riding away, the arrow shows below the HUD, on its circle round
         // the centre: gold that was not there while the alpha was in view.
         const Region play{0, 0.2f, 1, 1};
         auto ring = [&](const Image& img) {
             return Share(img, play, Gold) * 0.8 - Share(img, {0.35f, 0.4f, 0.65f, 0.6f}, Gold) * 0.06;
         };
         EXPECT_GT(ring(shots.at(3)), ring(shots.at(2)) + 0.001) << "the gold arrow towards the alpha";
     }},
    // Standing still on the stable's ring: the panel with one slot per kind,
    // the raptor's picture and its tick (the mount ridden).
    {"StablePanel", kStart + "{\"at\":5,\"do\":\"walk-to\",\"object\":\"Stable/Ring\",\"within\":0.4}\n", {12.0},
     [](const std::vector<Image>& shots, const WindowSize& s) {
         const Region view{0, 0, 1, 0.75f};
         ExpectDrawn(shots.at(0), view, "the stable's panel", 20, 0.8);
         ExpectShare(shots.at(0), view, Cream, 0.02, "the panel's face");
         ExpectShare(shots.at(0), view, Night, 0.001, "the raptor's night-sky badge");
         ExpectShare(shots.at(0), view, Tick, 0.0005, "the tick on the mount ridden");
         (void)s;
     }},
};

class WildScreenshotTest : public ::testing::TestWithParam<std::tuple<WildCase, WindowSize>> {
protected:
    void SetUp() override {
        if (!WindowRun::CanRun()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(WindowRun::Game()));
    }
    WindowRun run{"wild-panels"};
};

TEST_P(WildScreenshotTest, IsDrawnAsAPlayerReachesIt) {
    const auto& [c, size] = GetParam();
    std::string args = "--width " + std::to_string(size.width) + " --height " + std::to_string(size.height) +
                       " --script '" + run.Script("script.jsonl", c.script).string() + "'";
    std::vector<fs::path> files;
    for (double at : c.shots) {
        files.push_back(run / ("at-" + std::to_string(static_cast<int>(at * 10)) + ".png"));
        args += " --screenshot-at " + std::to_string(at) + ":'" + files.back().string() + "'";
    }
    args += " --draw-from " + std::to_string(c.shots.front() - 1.0) + " --seconds " + std::to_string(c.shots.back() + 0.1);
    auto r = run.Play(args);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    std::vector<Image> shots;
    for (const auto& file : files) {
        shots.push_back(Screenshot::ReadPng(file));
        ASSERT_EQ(shots.back().width, size.width);
        ASSERT_EQ(shots.back().height, size.height);
    }
    c.check(shots, size);
}

INSTANTIATE_TEST_SUITE_P(Window, WildScreenshotTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(kPhone, kDesktop)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
