// Every panel and screen state as a player reaches it, played in the real
// window under a virtual display at a phone's size and a desktop's, its
// pictures checked for what must be drawn: the panel's sprites and texts (many
// colours, not one flat block, the panel's own colours present), at the size
// it was made (not a sheet over the whole view), and the HUD on top of the
// world. Stored preferences (cash) and the scripted walks get there quickly;
// frames before the first picture are stepped without being drawn.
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
using testsupport::Look;
using testsupport::PixelAt;
using testsupport::Region;
using testsupport::Rgb;
using testsupport::Share;
using testsupport::WindowRun;

namespace {

using namespace windowtest;

const UiBox kCash{{1, 1}, {1, 1}, {340, 110}, {-30, -40}};
const UiBox kIncome{{1, 1}, {1, 1}, {340, 90}, {-30, -165}};
const UiBox kTeam{{0, 1}, {0, 1}, {300, 110}, {30, -300}};
const UiBox kLevelUp{{0.5f, 0.5f}, {0.5f, 0.5f}, {760, 860}, {0, 80}};

bool Dark(Rgb c) { return c.r < 70 && c.g < 70 && c.b < 80; }
bool Green(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }
// The cream face of the panel sprite as the world panels tint it.
bool PanelFace(Rgb c) { return c.r >= 252 && std::abs(c.g - 238) <= 4 && std::abs(c.b - 202) <= 5; }

// The HUD drawn, whatever the world does beneath it.
void ExpectHud(const Image& img, const WindowSize& s) {
    ExpectDrawn(img, Place(kCash, s), "the cash counter", 8);
    ExpectShare(img, Place(kCash, s), Gold, 0.03, "the cash counter's coin");
    ExpectShare(img, Place(kCash, s), White, 0.004, "the cash counter's amount");
    ExpectDrawn(img, Place(kTeam, s), "the team counter", 8);
    ExpectShare(img, Place(kTeam, s), White, 0.01, "the team counter's text");
}

// A panel floating in the world: the largest patch of its cream face, of a
// panel's size (not a sheet over the view, not missing; tall enough that its
// smallest text, that share of its height, is 12 pixels or more) with its
// pictures and texts drawn inside and a green button.
void ExpectWorldPanel(const Image& img, const std::string& what, double smallestText) {
    const int w = img.width, h = img.height;
    std::vector<int> component(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    struct Patch {
        size_t pixels = 0;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    } best;
    std::vector<std::pair<int, int>> stack;
    int next = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (component[static_cast<size_t>(y * w + x)] >= 0 || !PanelFace(PixelAt(img, x, y))) continue;
            Patch p{0, x, y, x, y};
            stack.assign(1, {x, y});
            component[static_cast<size_t>(y * w + x)] = next;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                ++p.pixels;
                p.x0 = std::min(p.x0, cx), p.y0 = std::min(p.y0, cy), p.x1 = std::max(p.x1, cx), p.y1 = std::max(p.y1, cy);
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    int& c = component[static_cast<size_t>(ny * w + nx)];
                    if (c >= 0 || !PanelFace(PixelAt(img, nx, ny))) continue;
                    c = next;
                    stack.push_back({nx, ny});
                }
            }
            ++next;
            if (p.pixels > best.pixels) best = p;
        }
    const double share = static_cast<double>(best.pixels) / (static_cast<double>(w) * h);
    EXPECT_GT(share, 0.01) << what << ": its face is not drawn";
    EXPECT_LT(share, 0.3) << what << ": its face covers the view";
    if (best.x1 < 0) return;
    const double textPixels = (best.y1 - best.y0 + 1) * smallestText;
    EXPECT_GE(textPixels, 12.0) << what << " is " << best.y1 - best.y0 + 1 << " px high: its texts are too small to read";
    const Region box{static_cast<float>(best.x0) / static_cast<float>(w), static_cast<float>(best.y0) / static_cast<float>(h),
                     static_cast<float>(best.x1 + 1) / static_cast<float>(w), static_cast<float>(best.y1 + 1) / static_cast<float>(h)};
    ExpectDrawn(img, box, what, 20, 0.8);
    ExpectShare(img, box, Green, 0.005, what + "'s green button");
    ExpectShare(img, box, Dark, 0.005, what + "'s outlines and texts");
}

struct PanelCase {
    const char* name;
    std::string script;          // the sim's script lines
    std::vector<double> shots;   // pictures at these times
    // Played headless on the same data folder first (a first start), and the
    // wall clock the window's run starts at then.
    std::string before;
    const char* clock = nullptr;
    std::function<void(const std::vector<Image>&, const WindowSize&)> check;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

using Check = std::function<void(const std::vector<Image>&, const WindowSize&)>;
// A panel of the main interface over the view, drawn with its texts.
Check ScreenPanel(UiBox box, std::string what) {
    return [box, what](const std::vector<Image>& shots, const WindowSize& s) {
        ExpectDrawn(shots.at(0), Place(box, s), what, 20, 0.8);
        ExpectShare(shots.at(0), Place(box, s), White, 0.01, what + "'s texts");
    };
}
// A panel floating in the world, under the HUD.
Check WorldPanel(std::string what, double smallestText) {
    return [what, smallestText](const std::vector<Image>& shots, const WindowSize& s) {
        ExpectWorldPanel(shots.at(0), what, smallestText);
        ExpectHud(shots.at(0), s);
    };
}

const std::string kStart = "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n";
const std::string kRich = "{\"at\":1,\"do\":\"pref\",\"key\":\"Cash\",\"int\":3000}\n";
// Buys the walk, the garden and the Stegosaurus pen with the stored cash; its
// greeting shows from 21 s.
const std::string kToThePen = kRich + kStart +
                              "{\"at\":5,\"do\":\"walk-to\",\"object\":\"EntranceWalkSpot\",\"within\":0.3}\n"
                              "{\"at\":10,\"do\":\"walk-to\",\"object\":\"WestGardenSpot\",\"within\":0.3}\n"
                              "{\"at\":15,\"do\":\"walk-to\",\"object\":\"StegosaurusPenSpot\",\"within\":0.3}\n";

const std::vector<PanelCase> kCases = {
    {"Title", "", {2.0}, "", nullptr,
     [](const std::vector<Image>& shots, const WindowSize&) {
         const Image& img = shots.at(0);
         ExpectDrawn(img, {0, 0, 1, 1}, "the loading screen", 12, 0.97);
         ExpectShare(img, {0.1f, 0.2f, 0.9f, 0.45f}, White, 0.01, "the game's name");
         ExpectShare(img, {0.1f, 0.05f, 0.9f, 0.35f}, [](Rgb c) { return c.r > 200 && c.g < 120 && c.b < 100; }, 0.002,
                     "the icon's red dinosaur");
     }},
    // Standing, then walking south over bare ground: the world beneath the
    // HUD changes, the HUD's pixels do not.
    {"Hud",
     kStart + "{\"at\":6.2,\"do\":\"joystick\",\"x\":0,\"z\":-1}\n{\"at\":8,\"do\":\"joystick\",\"x\":0,\"z\":0}\n",
     {6.0, 9.0}, "", nullptr,
     [](const std::vector<Image>& shots, const WindowSize& s) {
         for (const Image& img : shots) ExpectHud(img, s);
         EXPECT_FALSE(shots.at(0).rgba == shots.at(1).rgba) << "the park moved under the HUD";
         for (const UiBox* box : {&kCash, &kIncome, &kTeam}) {
             const Region r = Place(*box, s, 0.12f);
             int differ = 0;
             for (int y = static_cast<int>(r.y0 * s.height); y < static_cast<int>(r.y1 * s.height); ++y)
                 for (int x = static_cast<int>(r.x0 * s.width); x < static_cast<int>(r.x1 * s.width); ++x)
                     differ += !(PixelAt(shots.at(0), x, y) == PixelAt(shots.at(1), x, y));
             EXPECT_EQ(differ, 0) << "the world shows through the HUD at " << r;
         }
     }},
    {"ChestOffer",
     kStart + "{\"at\":5,\"do\":\"walk-to\",\"object\":\"ChestPlaza\",\"within\":1}\n", {8.0}, "", nullptr,
     WorldPanel("the chest's offer", 40.0 / 420.0)},
    {"UpgradeHousePanel",
     kRich + kStart +
         "{\"at\":5,\"do\":\"walk-to\",\"object\":\"EntranceWalkSpot\",\"within\":0.3}\n"
         "{\"at\":10,\"do\":\"walk-to\",\"object\":\"UpgradeHouseSpot\",\"within\":1.5}\n"
         "{\"at\":16,\"do\":\"walk-to\",\"object\":\"Ring\",\"within\":0.6}\n",
     {21.0}, "", nullptr,
     WorldPanel("the upgrade house's panel", 40.0 / 1000.0)},
    {"PenGreeting", kToThePen, {26.0}, "", nullptr, ScreenPanel(kLevelUp, "the pen's greeting")},
    // On the deck by the pen's gate its label floats over the pen: at its
    // own size, not a dark sheet over the view with the level bar's orange.
    {"PenLabel",
     kToThePen +
         "{\"at\":26,\"do\":\"tap\",\"target\":\"GameUI/LevelUpLayer/LevelUpPanel/Claim\"}\n"
         "{\"at\":27,\"do\":\"walk-to\",\"object\":\"PenEntry\",\"within\":0.5}\n",
     {34.0}, "", nullptr,
     [](const std::vector<Image>& shots, const WindowSize& s) {
         const Image& img = shots.at(0);
         auto dimmedGround = [](Rgb c) { return c.r >= 40 && c.r <= 95 && c.r >= c.g && c.g >= c.b && c.b >= 20; };
         auto levelBar = [](Rgb c) { return std::abs(c.r - 242) < 12 && std::abs(c.g - 193) < 14 && std::abs(c.b - 78) < 16; };
         EXPECT_LT(Share(img, {0, 0, 1, 1}, dimmedGround), 0.08) << "the label's dark back covers the view";
         EXPECT_LT(Share(img, {0, 0, 1, 1}, levelBar), 0.03) << "the level bar is a slab over the view";
         ExpectShare(img, {0.2f, 0.2f, 0.8f, 0.5f}, White, 0.002, "the label's texts");
         ExpectHud(img, s);
     }},
    {"LevelUpPanel",
     kToThePen +
         "{\"at\":26,\"do\":\"tap\",\"target\":\"GameUI/LevelUpLayer/LevelUpPanel/Claim\"}\n"
         "{\"at\":27,\"do\":\"walk-to\",\"object\":\"HornedMeadow\",\"within\":14}\n"
         "{\"at\":35,\"do\":\"charm\",\"object\":\"Stego1\",\"amount\":100}\n"
         "{\"at\":37,\"do\":\"walk-to\",\"object\":\"RedCliffs\",\"within\":14}\n"
         "{\"at\":49,\"do\":\"charm\",\"object\":\"Stego2\",\"amount\":100}\n"
         "{\"at\":53,\"do\":\"walk-to\",\"object\":\"PenEntry\",\"within\":0.5}\n",
     {67.0}, "", nullptr, ScreenPanel(kLevelUp, "the level-up panel")},
    {"FeederStationPanel",
     kToThePen +
         "{\"at\":30,\"do\":\"tap\",\"target\":\"GameUI/LevelUpLayer/LevelUpPanel/Claim\"}\n"
         "{\"at\":31,\"do\":\"walk-to\",\"object\":\"FeederHouseSpot\",\"within\":0.3}\n"
         "{\"at\":40,\"do\":\"walk-to\",\"object\":\"Ring\",\"within\":0.3}\n",
     {45.0}, "", nullptr,
     WorldPanel("the feeder station's panel", 40.0 / 1000.0)},
    // A first start with the home tutorial done, then a start five minutes
    // later whose period finishes half an hour in: the pop-up offers it.
    {"IncomePopUp", "{\"at\":5,\"do\":\"clock\",\"advance\":1800}\n", {8.0},
     "{\"at\":0.5,\"do\":\"pref\",\"key\":\"IS_HOMEPAGE_TUTORIAL_FINISHED\",\"int\":1}\n", "2026-01-01T12:05:00Z",
     [](const std::vector<Image>& shots, const WindowSize& s) {
         const Region popUp{0.08f, 0.3f, 0.92f, 0.7f};
         ExpectDrawn(shots.at(0), popUp, "the income pop-up", 20, 0.8);
         ExpectShare(shots.at(0), popUp, Green, 0.01, "its video button");
         ExpectShare(shots.at(0), popUp, [](Rgb c) { return c.r > 220 && c.g > 170 && c.g < 215 && c.b < 110; }, 0.01,
                     "its plain button");
         (void)s;
     }},
    // Paused as Esc does it: the view shaded with the word over it, and no
    // game time passing (two pictures a second apart are the same).
    {"Pause", kStart + "{\"at\":6,\"do\":\"app\",\"event\":\"pause\"}\n", {5.9, 7.0, 8.0}, "", nullptr,
     [](const std::vector<Image>& shots, const WindowSize& s) {
         auto brightness = [](const Image& img) {
             double sum = 0;
             for (size_t i = 0; i < img.rgba.size(); i += 4) sum += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2];
             return sum / static_cast<double>(img.rgba.size());
         };
         EXPECT_LT(brightness(shots.at(1)), brightness(shots.at(0)) * 0.7) << "shaded";
         ExpectShare(shots.at(1), {0.25f, 0.4f, 0.75f, 0.6f}, White, 0.01, "the word Paused");
         EXPECT_TRUE(shots.at(1).rgba == shots.at(2).rgba) << "nothing moves while paused";
         (void)s;
     }},
};

class PanelScreenshotTest : public ::testing::TestWithParam<std::tuple<PanelCase, WindowSize>> {
protected:
    void SetUp() override {
        if (!WindowRun::CanRun()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(WindowRun::Game()));
    }
    WindowRun run{"panels"};
};

TEST_P(PanelScreenshotTest, IsDrawnAsAPlayerReachesIt) {
    const auto& [c, size] = GetParam();
    if (!c.before.empty()) testsupport::Play(testsupport::FreshStart(run / "data", 6.0), c.before, "before");
    std::string args = "--width " + std::to_string(size.width) + " --height " + std::to_string(size.height);
    if (!c.script.empty()) args += " --script '" + run.Script("script.jsonl", c.script).string() + "'";
    if (c.clock) args += std::string(" --clock ") + c.clock;
    std::vector<fs::path> files;
    for (double at : c.shots) {
        files.push_back(run / ("at-" + std::to_string(static_cast<int>(at * 10)) + ".png"));
        args += " --screenshot-at " + std::to_string(at) + ":'" + files.back().string() + "'";
    }
    args += " --draw-from " + std::to_string(c.shots.front() - 1.0) + " --seconds " + std::to_string(c.shots.back() + 0.1);
    auto r = run.Play(args);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("atlas was full"), std::string::npos) << "the sprite atlas started afresh:\n" << r.output;
    std::vector<Image> shots;
    for (const auto& file : files) {
        shots.push_back(Screenshot::ReadPng(file));
        ASSERT_EQ(shots.back().width, size.width);
        ASSERT_EQ(shots.back().height, size.height);
    }
    c.check(shots, size);
}

INSTANTIATE_TEST_SUITE_P(Window, PanelScreenshotTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(kPhone, kDesktop)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
