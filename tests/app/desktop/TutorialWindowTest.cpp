// The first park's guidance in the real window from a fresh start: the
// opening flight from its first frame high over the park to its last, where
// the rig's camera takes over the same view, and then the first step's hint
// at the bottom of the screen with the yellow arrow and the marker over the
// coins it points at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "WindowRun.h"
#include "app/desktop/Screenshot.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;
using app::desktop::Image;
using app::desktop::Screenshot;
using nlohmann::json;
using testsupport::At;
using testsupport::Region;
using testsupport::Rgb;
using testsupport::Share;
using testsupport::WindowRun;

namespace {

bool Near(Rgb c, Rgb want, int by = 30) {
    return std::abs(c.r - want.r) < by && std::abs(c.g - want.g) < by && std::abs(c.b - want.b) < by;
}
// The hint's dark panel, its white words, the arrow's and the marker's yellows.
bool PanelInk(Rgb c) { return Near(c, {43, 38, 47}, 24); }
bool White(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Yellow(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 120; }

// The mean difference of two pictures of one size over the park between the
// interface's top and bottom rows, 0 to 255.
double Difference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return 255.0;
    double sum = 0;
    size_t n = 0;
    for (int y = a.height / 5; y < a.height * 7 / 10; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
            for (size_t k = 0; k < 3; ++k) sum += std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k]));
            n += 3;
        }
    return n ? sum / static_cast<double>(n) : 0.0;
}

class TutorialWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WindowRun::CanRun()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(WindowRun::Game()));
    }
    WindowRun run{"tutorial-window"};
};

TEST_F(TutorialWindowTest, TheOpeningFlightLandsOnTheRigsViewAndTheFirstHintPointsAtTheCoins) {
    auto file = [&](const std::string& name) { return (run / name).string(); };
    // The loading screen goes at about 3.6 s; the flight started under it and
    // lands at about 8.6 s.
    const fs::path script = run.Script(
        "tutorial.jsonl",
        "{\"at\":3.8,\"do\":\"dump\",\"file\":\"" + file("first.json") + "\"}\n"
        "{\"at\":8.5,\"do\":\"dump\",\"file\":\"" + file("last.json") + "\"}\n"
        "{\"at\":9.5,\"do\":\"dump\",\"file\":\"" + file("after.json") + "\"}\n"
        "{\"at\":10,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
        "{\"at\":11,\"do\":\"dump\",\"file\":\"" + file("hint.json") + "\"}\n");
    auto r = run.Play("--width 540 --height 960 --script '" + script.string() + "' --seconds 11.2 --draw-from 3.7" +
                      " --screenshot-at 3.8:'" + file("first.png") + "' --screenshot-at 8.5:'" + file("last.png") +
                      "' --screenshot-at 9.5:'" + file("after.png") + "' --screenshot-at 11:'" + file("hint.png") + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    const json first = testsupport::ReadJson(file("first.json"));
    const json last = testsupport::ReadJson(file("last.json"));
    const json after = testsupport::ReadJson(file("after.json"));
    ASSERT_TRUE(At(first, "cinematic/playing").get<bool>());
    ASSERT_TRUE(At(last, "cinematic/playing").get<bool>());
    EXPECT_FALSE(At(after, "cinematic/playing").get<bool>()) << "the rig's camera has taken over";
    EXPECT_GT(At(first, "cinematic/camera/1").get<double>(), 35.0) << "high over the park";
    EXPECT_LT(At(last, "cinematic/camera/2").get<double>(), -25.0) << "behind the keeper, where the rig looks from";

    const Image a = Screenshot::ReadPng(file("first.png"));
    const Image b = Screenshot::ReadPng(file("last.png"));
    const Image c = Screenshot::ReadPng(file("after.png"));
    EXPECT_GT(Difference(a, b), 12.0) << "the flight travels";
    EXPECT_LT(Difference(b, c), Difference(a, b) / 3) << "its last frame is close to the rig's own view";

    const json hint = testsupport::ReadJson(file("hint.json"));
    EXPECT_EQ(At(hint, "tutorial/name"), "Coins");
    EXPECT_EQ(At(hint, "tutorial/text"), "Welcome, keeper! Walk over all the coins by the start to pick them up.");
    EXPECT_TRUE(At(hint, "tutorial/arrowOnTutorial").get<bool>());
    bool hintArrow = false;
    for (const auto& [path, shown] : At(hint, "sprites/shown").items())
        hintArrow = hintArrow || (path.ends_with("TutorialUI/Hint/Arrow") && shown.at("sprite") == "arrow");
    EXPECT_TRUE(hintArrow) << "the hint's arrow icon";

    const Image h = Screenshot::ReadPng(file("hint.png"));
    const Region panel{0.1f, 0.86f, 0.9f, 0.96f};
    EXPECT_GT(Share(h, panel, PanelInk), 0.4) << "the hint's panel at the bottom";
    EXPECT_GT(Share(h, panel, White), 0.02) << "its words";
    // The keeper stands in the middle; the arrow and the marker over the
    // coins to its left.
    EXPECT_GT(Share(h, Region{0.15f, 0.3f, 0.6f, 0.75f}, Yellow), 0.002) << "the arrow and the marker";
}

}  // namespace
