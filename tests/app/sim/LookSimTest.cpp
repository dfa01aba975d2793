// The look headless, from a fresh start as a player meets it: the loading
// screen's picture, then the park's interface, a tap on the sound setting
// and the steering stick; the dump's "sprites" section names what is shown.
#include <gtest/gtest.h>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

TEST(LookSimTest, ThePlayerSeesTheSpritesAndTheSoundSwitchTurnsOff) {
    testsupport::SimRun sim("look-sim");
    json end = sim.PlayToDump(sim.Options(7.0),
                              sim.Dump(0.5, "loading.json") + sim.Dump(4.5, "park.json") +
                                  "{\"at\":4.6,\"do\":\"tap\",\"target\":\"SettingsUI/SettingsPanel/SoundButton\"}\n"
                                  "{\"at\":5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                                  "{\"at\":5.5,\"do\":\"joystick\",\"x\":1,\"z\":0}\n");

    json first = sim.Read("loading.json")["sprites"];
    ASSERT_TRUE(first.is_object()) << first.dump();
    EXPECT_GE(first["count"].get<int>(), 61) << "the whole set is known";
    EXPECT_EQ(first["shown"]["LoadMenu/ProgressBar/Fill"]["sprite"], "healthbar_fill");
    EXPECT_EQ(first["shown"]["LoadMenu/Logo"]["size"], json::array({128.0, 128.0}));

    json before = sim.Read("park.json")["sprites"]["shown"];
    EXPECT_EQ(before["SettingsUI/SettingsPanel/SoundButton/Switch"]["sprite"], "toggle_on");
    EXPECT_EQ(before["GameUI/Cash/Coin"]["sprite"], "coin");
    EXPECT_FALSE(before.contains("GameUI/JoystickCanvas/Joystick/Background")) << "no stick before play starts";

    json after = end["sprites"]["shown"];
    EXPECT_EQ(after["SettingsUI/SettingsPanel/SoundButton/Switch"]["sprite"], "toggle_off");
    EXPECT_EQ(after["SettingsUI/SettingsPanel/VibrateButton/Switch"]["sprite"], "toggle_on");
    EXPECT_EQ(after["GameUI/JoystickCanvas/Joystick/Background"]["sprite"], "joystick_base");
    EXPECT_EQ(after["GameUI/JoystickCanvas/Joystick/Background/Handle"]["size"], json::array({128.0, 128.0}));
    for (auto& [path, shown] : after.items()) EXPECT_FALSE(shown["size"].is_null()) << path << " names a sprite no file provides";
    EXPECT_TRUE(end["log"].empty()) << end["log"].dump();
}

}  // namespace
