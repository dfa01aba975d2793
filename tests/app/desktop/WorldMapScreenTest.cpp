// The world map screen in the real window under a virtual display, at a
// phone's size and a desktop's: a park whose requirement is not met (its
// lock and progress), one for sale (its price on a green button) and a
// bought one (its collection and income), over the map's own view; and the
// first park's collection board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WindowRun.h"
#include "app/desktop/Screenshot.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;
using app::desktop::Image;
using app::desktop::Screenshot;
using testsupport::Look;
using testsupport::Region;
using testsupport::Rgb;
using testsupport::Share;
using testsupport::WindowRun;

namespace {

struct WindowSize {
    int width, height;
};
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

bool Green(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool Gold(Rgb c) { return c.r > 220 && c.g > 150 && c.g < 230 && c.b < 90; }
bool Sky(Rgb c) { return c.b > 200 && c.g > 200 && c.r > 170 && c.r < 225; }
bool Stone(Rgb c) { return std::abs(c.r - 0xA7) < 14 && std::abs(c.g - 0xB0) < 14 && std::abs(c.b - 0xBA) < 14; }

// The panel of the selected park, the lower part of the screen.
const Region kPanel{0.1f, 0.66f, 0.9f, 0.88f};

class WorldMapScreenTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        if (!WindowRun::CanRun()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(WindowRun::Game()));
    }
    // Plays `script` in the window and returns its pictures at `shots`.
    std::vector<Image> Play(const std::string& script, const std::vector<double>& shots) {
        const WindowSize s = GetParam();
        std::string args = "--width " + std::to_string(s.width) + " --height " + std::to_string(s.height);
        args += " --script '" + run.Script("script.jsonl", script).string() + "'";
        std::vector<fs::path> files;
        for (double at : shots) {
            files.push_back(run / ("at-" + std::to_string(static_cast<int>(at * 10)) + ".png"));
            args += " --screenshot-at " + std::to_string(at) + ":'" + files.back().string() + "'";
        }
        args += " --draw-from " + std::to_string(shots.front() - 1.0) + " --seconds " + std::to_string(shots.back() + 0.1);
        auto r = run.Play(args);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
        std::vector<Image> out;
        for (const auto& file : files) out.push_back(Screenshot::ReadPng(file));
        return out;
    }
    WindowRun run{"world-map-screen"};
};

TEST_P(WorldMapScreenTest, ALockedParkShowsItsProgressAndLock) {
    // A first start left on the map before anything was caught.
    testsupport::Play(testsupport::FreshStart(run / "data", 16.0),
                      "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                      "{\"at\":5,\"do\":\"walk-to\",\"object\":\"WorldMapRing/Ring\",\"within\":0.3}\n",
                      "before");
    auto shots = Play("{\"at\":5.5,\"do\":\"tap\",\"target\":\"WorldMapUI/Right\"}\n", {5.0, 7.0});
    ASSERT_EQ(shots.size(), 2u);
    // The first park's own panel, then the second one's, locked.
    EXPECT_GE(Share(shots[0], {0.0f, 0.0f, 1.0f, 0.5f}, Sky), 0.05) << "the map's sky";
    auto look = Look(shots[1], kPanel);
    EXPECT_GE(look.colours, 12u) << "the locked panel is drawn";
    EXPECT_GE(Share(shots[1], kPanel, Stone), 0.002) << "its lock";
    EXPECT_LT(Share(shots[1], {0.3f, 0.72f, 0.7f, 0.86f}, Green), 0.001) << "no price to pay yet";
    EXPECT_NE(shots[0].rgba, shots[1].rgba) << "the view and panel moved on";
}

TEST_P(WorldMapScreenTest, AParkForSaleShowsItsPriceAndABoughtOneItsCollection) {
    // Two species caught in the first park, then onto the map.
    const auto script = testsupport::SimRun("world-map-screen-journey").Script("tests/game/world/sim/journey.jsonl");
    std::string upToTheMap;
    for (size_t at = 0, next; at < script.size(); at = next + 1) {
        next = script.find('\n', at);
        if (next == std::string::npos) next = script.size();
        const std::string line = script.substr(at, next - at);
        if (line.find("WorldMapUI") != std::string::npos) break;
        if (line.find("\"dump\"") == std::string::npos) upToTheMap += line + "\n";
    }
    testsupport::Play(testsupport::FreshStart(run / "data", 141.0), upToTheMap, "before");
    auto shots = Play("{\"at\":4.5,\"do\":\"pref\",\"key\":\"Cash\",\"int\":5000}\n"
                      "{\"at\":5,\"do\":\"tap\",\"target\":\"WorldMapUI/Right\"}\n"
                      "{\"at\":7,\"do\":\"tap\",\"target\":\"WorldMapUI/Panel/Locked/Met/Buy\"}\n",
                      {6.5, 8.5});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_GE(Share(shots[0], kPanel, Green), 0.02) << "the green price button";
    EXPECT_GE(Look(shots[0], kPanel).colours, 12u);
    // Bought: the collection and the income panel's two buttons (green and gold).
    EXPECT_GE(Share(shots[1], kPanel, Green), 0.01) << "the video button";
    EXPECT_GE(Share(shots[1], {0.3f, 0.91f, 0.7f, 0.98f}, Gold), 0.05) << "the play button";
    EXPECT_NE(shots[0].rgba, shots[1].rgba);
}

// The cream face of the panel sprite as the world panels tint it.
bool PanelFace(Rgb c) { return c.r >= 252 && std::abs(c.g - 238) <= 4 && std::abs(c.b - 202) <= 5; }

// The first park's collection board, popped up over its stand by standing
// on its ring: a panel's face with the species' locked slots on it.
TEST_P(WorldMapScreenTest, TheCollectionBoardPopsUpWithItsSlots) {
    auto shots = Play("{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                      "{\"at\":5,\"do\":\"walk-to\",\"object\":\"CollectionBoard/Ring\",\"within\":0.3}\n",
                      {5.5, 12.0});
    ASSERT_EQ(shots.size(), 2u);
    const Region view{0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_LT(Share(shots[0], view, PanelFace), 0.01) << "no board before standing on the ring";
    EXPECT_GT(Share(shots[1], view, PanelFace), 0.03) << "the board's face";
    EXPECT_LT(Share(shots[1], view, PanelFace), 0.6) << "not a sheet over the view";
    EXPECT_GT(Share(shots[1], view, Stone), 0.0008) << "the locked slots";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldMapScreenTest, ::testing::Values(WindowSize{540, 960}, WindowSize{1280, 720}),
                         [](const auto& info) { return info.param.width < info.param.height ? "Phone" : "Desktop"; });

}  // namespace
