// The look headless, from a fresh start as a player meets it: the loading
// screen's picture, then the park's interface, a tap on the sound setting
// and the steering stick; the dump's "sprites" section names what is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/sim/SimDriver.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json Load(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

TEST(LookSimTest, ThePlayerSeesTheSpritesAndTheSoundSwitchTurnsOff) {
    fs::path data = fs::path(SAURPARK_BINARY_DIR) / "test-data" / "look-sim";
    fs::remove_all(data);
    fs::create_directories(data);
    app::SimOptions o;
    o.host.dataDir = data.string();
    o.host.seed = 1;
    o.host.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    o.seconds = 7.0;
    o.dump = data / "end.json";
    const std::string loading = (data / "loading.json").string(), park = (data / "park.json").string();
    app::SimDriver driver(o, app::SimScript::Parse("{\"at\":0.5,\"do\":\"dump\",\"file\":\"" + loading + "\"}\n"
                                                   "{\"at\":4.5,\"do\":\"dump\",\"file\":\"" + park + "\"}\n"
                                                   "{\"at\":4.6,\"do\":\"tap\",\"target\":\"SettingsUI/SettingsPanel/SoundButton\"}\n"
                                                   "{\"at\":5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                                                   "{\"at\":5.5,\"do\":\"joystick\",\"x\":1,\"z\":0}\n",
                                                   "inline"));
    driver.Run();

    json first = Load(loading)["sprites"];
    ASSERT_TRUE(first.is_object()) << first.dump();
    EXPECT_GE(first["count"].get<int>(), 61) << "the whole set is known";
    EXPECT_EQ(first["shown"]["LoadMenu/ProgressBar/Fill"]["sprite"], "healthbar_fill");
    EXPECT_EQ(first["shown"]["LoadMenu/Logo"]["size"], json::array({128.0, 128.0}));

    json before = Load(park)["sprites"]["shown"];
    EXPECT_EQ(before["SettingsUI/SettingsPanel/SoundButton/Switch"]["sprite"], "toggle_on");
    EXPECT_EQ(before["GameUI/Cash/Coin"]["sprite"], "coin");
    EXPECT_FALSE(before.contains("GameUI/JoystickCanvas/Joystick/Background")) << "no stick before play starts";

    json end = Load(o.dump);
    json after = end["sprites"]["shown"];
    EXPECT_EQ(after["SettingsUI/SettingsPanel/SoundButton/Switch"]["sprite"], "toggle_off");
    EXPECT_EQ(after["SettingsUI/SettingsPanel/VibrateButton/Switch"]["sprite"], "toggle_on");
    EXPECT_EQ(after["GameUI/JoystickCanvas/Joystick/Background"]["sprite"], "joystick_base");
    EXPECT_EQ(after["GameUI/JoystickCanvas/Joystick/Background/Handle"]["size"], json::array({128.0, 128.0}));
    for (auto& [path, shown] : after.items()) EXPECT_FALSE(shown["size"].is_null()) << path << " names a sprite no file provides";
    EXPECT_TRUE(end["log"].empty()) << end["log"].dump();
    fs::remove_all(data);
}

}  // namespace
