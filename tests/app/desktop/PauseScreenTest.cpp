// Pausing by touch in the real window: the pause button on the interface,
// the pause screen it opens (game time stands still) and its resume button,
// at a phone's size and a desktop's; and, the window playing without a sound
// device, the sound switch showing off.
#include <gtest/gtest.h>

#include <string>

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

bool Near(Rgb c, Rgb want) { return std::abs(c.r - want.r) < 25 && std::abs(c.g - want.g) < 25 && std::abs(c.b - want.b) < 25; }
// The pause button's sky blue and the resume button's leaf green.
bool PauseBlue(Rgb c) { return Near(c, {77, 166, 232}); }
bool ResumeGreen(Rgb c) { return Near(c, {108, 194, 74}); }
int Brightness(Rgb c) { return c.r + c.g + c.b; }

class PauseScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!WindowRun::CanRun()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(WindowRun::Game()));
    }
    WindowRun run{"pause-screen"};
};

TEST_P(PauseScreenTest, ThePauseButtonStopsTheGameUnderItsScreenAndResumeGoesOn) {
    const std::string size = GetParam();
    auto file = [&](const std::string& name) { return (run / (size + "-" + name)).string(); };
    const fs::path script = run.Script(
        size + ".jsonl",
        "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
        "{\"at\":5,\"do\":\"joystick\",\"x\":1,\"z\":0}\n"
        "{\"at\":6,\"do\":\"tap\",\"target\":\"PauseUI/PauseButton\"}\n"
        "{\"at\":6.5,\"do\":\"dump\",\"file\":\"" + file("paused.json") + "\"}\n"
        "{\"at\":7.5,\"do\":\"dump\",\"file\":\"" + file("still.json") + "\"}\n"
        "{\"at\":8,\"do\":\"tap\",\"target\":\"PauseUI/PausePanel/Resume\"}\n"
        "{\"at\":8,\"do\":\"joystick\",\"x\":0,\"z\":0}\n"
        "{\"at\":9,\"do\":\"dump\",\"file\":\"" + file("resumed.json") + "\"}\n");
    const std::string w = size.substr(0, size.find('x')), h = size.substr(size.find('x') + 1);
    auto r = run.Play("--width " + w + " --height " + h + " --script '" + script.string() + "' --seconds 9.2" +
                      " --screenshot-at 5.9:'" + file("hud.png") + "' --screenshot-at 7:'" + file("paused.png") +
                      "' --screenshot-at 9.1:'" + file("resumed.png") + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    // Game time stood still from the tap to the resume; the keeper did not walk on.
    const nlohmann::json paused = testsupport::ReadJson(file("paused.json"));
    const nlohmann::json still = testsupport::ReadJson(file("still.json"));
    const nlohmann::json resumed = testsupport::ReadJson(file("resumed.json"));
    EXPECT_TRUE(paused.at("pause").at("paused").get<bool>());
    EXPECT_FALSE(resumed.at("pause").at("paused").get<bool>());
    EXPECT_EQ(paused.at("time"), still.at("time"));
    EXPECT_EQ(paused.at("keeper").at("position"), still.at("keeper").at("position"));
    EXPECT_NEAR(resumed.at("time").get<double>() - still.at("time").get<double>(), 1.0, 0.05) << "from the resume on";

    // No sound device here: the sound switch shows off, the vibration one on.
    const nlohmann::json& shown = paused.at("sprites").at("shown");
    EXPECT_EQ(shown.at("SettingsUI/SettingsPanel/SoundButton/Switch").at("sprite"), "toggle_off");
    EXPECT_EQ(shown.at("SettingsUI/SettingsPanel/VibrateButton/Switch").at("sprite"), "toggle_on");
    EXPECT_EQ(shown.at("PauseUI/PausePanel/Resume/Icon").at("sprite"), "play");

    // The pictures: the blue pause button in the top right corner, then the
    // darkened park with the green resume button in the middle, then the
    // button again.
    const Region corner{0.6f, 0.0f, 1.0f, 0.4f}, middle{0.2f, 0.35f, 0.8f, 0.65f}, all{0, 0, 1, 1};
    const Image hud = Screenshot::ReadPng(file("hud.png"));
    const Image dim = Screenshot::ReadPng(file("paused.png"));
    const Image back = Screenshot::ReadPng(file("resumed.png"));
    EXPECT_GT(Share(hud, corner, PauseBlue), 0.005) << "the pause button is drawn";
    EXPECT_LT(Share(hud, middle, ResumeGreen), Share(dim, middle, ResumeGreen) / 20.0);
    EXPECT_EQ(Share(dim, all, PauseBlue), 0.0) << "the button gives way to the pause screen";
    EXPECT_GT(Share(dim, middle, ResumeGreen), 0.05) << "the resume button is drawn, not a flat block";
    EXPECT_GT(Share(dim, middle, [](Rgb c) { return Brightness(c) > 720; }), 0.005) << "\"Paused\" and \"Resume\" in white";
    EXPECT_GT(Share(hud, all, [](Rgb c) { return Brightness(c) > 450; }),
              2.0 * Share(dim, all, [](Rgb c) { return Brightness(c) > 450; }))
        << "the park darkens under the pause screen";
    EXPECT_GT(Share(back, corner, PauseBlue), 0.005);
    // The park's own leaf green (trees, the keeper's backpack) shares the
    // button's colour in a few pixels; the button itself, a tenth of the
    // picture's middle and more, is gone.
    EXPECT_LT(Share(back, middle, ResumeGreen), Share(dim, middle, ResumeGreen) / 20.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PauseScreenTest, ::testing::Values("540x960", "1280x720"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "540x960" ? "Phone" : "Desktop";
                         });

}  // namespace
