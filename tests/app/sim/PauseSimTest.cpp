// Pausing by touch, played from a fresh start: the pause button on the
// interface opens the pause screen, which takes every press (a finger there
// steers nothing), and its resume button brings the button back. The sim
// keeps its own clock running; the window stops the game's time (the window
// test of the pause screen shows that).
#include <gtest/gtest.h>

#include <string>

#include "support/SimRun.h"

using nlohmann::json;

namespace {

class PauseSimTest : public ::testing::Test {
protected:
    testsupport::SimRun sim{"pause-sim"};
};

TEST_F(PauseSimTest, ThePauseButtonOpensThePauseScreenAndResumeClosesIt) {
    app::SimOptions o = sim.Options(9.0);
    const std::string script = "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n" + sim.Dump(5.0, "playing.json") +
                               "{\"at\":5,\"do\":\"tap\",\"target\":\"PauseUI/PauseButton\"}\n" + sim.Dump(5.5, "paused.json") +
                               // A finger pressed and dragged across the pause screen.
                               "{\"at\":5.5,\"do\":\"press\",\"x\":540,\"y\":700,\"pointer\":0}\n"
                               "{\"at\":5.6,\"do\":\"drag\",\"x\":900,\"y\":700,\"pointer\":0}\n" +
                               sim.Dump(6.5, "pressed.json") +
                               "{\"at\":6.6,\"do\":\"release\",\"x\":900,\"y\":700,\"pointer\":0}\n"
                               "{\"at\":7,\"do\":\"tap\",\"target\":\"PauseUI/PausePanel/Resume\"}\n" +
                               sim.Dump(7.5, "resumed.json");
    testsupport::Play(o, script);

    json playing = sim.Read("playing.json");
    EXPECT_FALSE(playing.at("pause").at("paused").get<bool>());
    const json& hud = playing.at("sprites").at("shown");
    ASSERT_TRUE(hud.contains("PauseUI/PauseButton")) << "the pause button is on the interface";
    EXPECT_EQ(hud.at("PauseUI/PauseButton").at("sprite"), "pause");
    EXPECT_FALSE(hud.contains("PauseUI/PausePanel/Resume"));

    json paused = sim.Read("paused.json");
    EXPECT_TRUE(paused.at("pause").at("paused").get<bool>());
    const json& screen = paused.at("sprites").at("shown");
    EXPECT_FALSE(screen.contains("PauseUI/PauseButton")) << "it gives way to the pause screen";
    EXPECT_EQ(screen.at("PauseUI/PausePanel/Resume").at("sprite"), "button");
    EXPECT_EQ(screen.at("PauseUI/PausePanel/Resume/Icon").at("sprite"), "play");

    json pressed = sim.Read("pressed.json");
    EXPECT_EQ(pressed.at("keeper").at("position"), paused.at("keeper").at("position")) << "the press steered nothing";
    EXPECT_FALSE(pressed.at("keeper").at("moving").get<bool>());

    json resumed = sim.Read("resumed.json");
    EXPECT_FALSE(resumed.at("pause").at("paused").get<bool>());
    EXPECT_TRUE(resumed.at("sprites").at("shown").contains("PauseUI/PauseButton"));
    EXPECT_FALSE(resumed.at("sprites").at("shown").contains("PauseUI/PausePanel/Resume"));
    for (const json& line : resumed.at("log")) ADD_FAILURE() << line;
}

}  // namespace
