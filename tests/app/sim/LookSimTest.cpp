// The look headless, from a fresh start as a player meets it: the loading
// screen's picture, then the park's interface, a tap on the sound setting
// and the steering stick; the dump's "sprites" section names what is shown.
#include <gtest/gtest.h>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

TEST(LookSimTest, ThePlayerSeesTheSpritesAndTheSoundSwitchTurnsOff) {
    testsupport::SimRun sim("look-sim");
    json end = sim.PlayToDump(sim.Options(7.0),
                              sim.Dump(0.5, "loading.json") + sim.Dump(4.5, "park.json") +
                                  "{\"at\":4.6,\"do\":\"tap\",\"target\":\"SettingsUI/SettingsPanel/SoundButton\"}\n"
                                  "{\"at\":5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                                  "{\"at\":5.5,\"do\":\"joystick\",\"x\":1,\"z\":0}\n");

    json first = At(sim.Read("loading.json"), "sprites");
    ASSERT_TRUE(first.is_object()) << first.dump();
    EXPECT_GE(At(first, "count").get<int>(), 61) << "the whole set is known";
    EXPECT_EQ(At(first, "shown").at("LoadMenu/ProgressBar/Fill").at("sprite"), "healthbar_fill");
    EXPECT_EQ(At(first, "shown").at("LoadMenu/Logo").at("size"), json::array({128.0, 128.0}));

    json before = At(sim.Read("park.json"), "sprites/shown");
    EXPECT_EQ(before.at("SettingsUI/SettingsPanel/SoundButton/Switch").at("sprite"), "toggle_on");
    EXPECT_EQ(before.at("GameUI/Cash/Coin").at("sprite"), "coin");
    EXPECT_FALSE(before.contains("GameUI/JoystickCanvas/Joystick/Background")) << "no stick before play starts";

    json after = At(end, "sprites/shown");
    EXPECT_EQ(after.at("SettingsUI/SettingsPanel/SoundButton/Switch").at("sprite"), "toggle_off");
    EXPECT_EQ(after.at("SettingsUI/SettingsPanel/VibrateButton/Switch").at("sprite"), "toggle_on");
    EXPECT_EQ(after.at("GameUI/JoystickCanvas/Joystick/Background").at("sprite"), "joystick_base");
    EXPECT_EQ(after.at("GameUI/JoystickCanvas/Joystick/Background/Handle").at("size"), json::array({128.0, 128.0}));
    for (auto& [path, shown] : after.items()) EXPECT_FALSE(At(shown, "size").is_null()) << path << " names a sprite no file provides";
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log").dump();
}

}  // namespace
