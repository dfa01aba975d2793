// `saurpark play --script`: the sim's script lines played in the window on
// fixed steps, with pictures taken at given times; a run repeats exactly and
// moves the keeper as the headless run of the same script does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WindowRun.h"
#include "app/desktop/Screenshot.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;
using app::desktop::Image;
using app::desktop::Screenshot;
using testsupport::WindowRun;

namespace {

class ScriptedPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WindowRun::CanRun()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(fs::exists(WindowRun::Game()));
    }
    WindowRun run{"scripted-play"};
};

// Starts play, steers right and forward for a second, lets go, dumps the
// state before and after.
std::string Steer(const fs::path& dump) {
    return "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
           "{\"at\":4.9,\"do\":\"dump\",\"file\":\"" + dump.string() + ".before\"}\n"
           "{\"at\":5,\"do\":\"joystick\",\"x\":1,\"z\":0.5}\n"
           "{\"at\":6,\"do\":\"joystick\",\"x\":0,\"z\":0}\n"
           "{\"at\":7,\"do\":\"dump\",\"file\":\"" + dump.string() + "\"}\n";
}

TEST_F(ScriptedPlayTest, ARunRepeatsFrameForFrameAndWalksAsTheSimDoes) {
    const fs::path script = run.Script("steer.jsonl", Steer(run / "play.json"));
    auto play = [&](const std::string& data) {
        auto r = run.Play("--width 270 --height 480 --script '" + script.string() + "' --seconds 7.5 --screenshot-at 2:'" +
                              (run / (data + "-title.png")).string() + "' --screenshot-at 7:'" +
                              (run / (data + "-park.png")).string() + "'",
                          true, data);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    };
    play("first");
    const nlohmann::json first = testsupport::ReadJson(run / "play.json");
    play("second");
    for (const char* shot : {"title", "park"}) {
        Image a = Screenshot::ReadPng(run / (std::string("first-") + shot + ".png"));
        Image b = Screenshot::ReadPng(run / (std::string("second-") + shot + ".png"));
        ASSERT_EQ(a.width, 270);
        EXPECT_TRUE(a.rgba == b.rgba) << shot << ": the same frame both times";
    }
    EXPECT_FALSE(Screenshot::ReadPng(run / "first-title.png").rgba == Screenshot::ReadPng(run / "first-park.png").rgba)
        << "each picture is of its own time";

    // The same script headless: the keeper ends where the window's did.
    app::SimOptions o = testsupport::FreshStart(run / "sim", 7.5);
    testsupport::Play(o, Steer(run / "sim.json"));
    const nlohmann::json sim = testsupport::ReadJson(run / "sim.json");
    const auto& a = first.at("keeper").at("position");
    const auto& b = sim.at("keeper").at("position");
    ASSERT_EQ(a.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a.at(i).get<double>(), b.at(i).get<double>(), 1e-3) << i;
    const nlohmann::json before = testsupport::ReadJson(run / "sim.json.before");
    EXPECT_GT(std::abs(before.at("keeper").at("position").at(0).get<double>() - b.at(0).get<double>()), 2.0)
        << "the keeper walked";
    EXPECT_EQ(first.at("time").get<double>(), sim.at("time").get<double>());
}

TEST_F(ScriptedPlayTest, ABadLineIsAUsageErrorBeforeAnyWindowAndAFailingLineEndsTheRun) {
    const fs::path bad = run.Script("bad.jsonl", "{\"at\":1,\"do\":\"tap\"}\n");
    auto r = run.Play("--script '" + bad.string() + "' --seconds 2", false);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("bad.jsonl:1"), std::string::npos) << r.output;

    const fs::path failing = run.Script("failing.jsonl", "\n{\"at\":1,\"do\":\"tap\",\"target\":\"GameUI/Nowhere\"}\n");
    r = run.Play("--width 270 --height 480 --script '" + failing.string() + "' --seconds 3");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("script line 2"), std::string::npos) << r.output;

    for (const char* args : {"--screenshot-at 2", "--screenshot-at x:a.png", "--screenshot-at -1:a.png",
                             "--clock 2026-01-01T00:00:00Z --seconds 1", "--screenshot-at 1:a.png --clock yesterday"}) {
        r = run.Play(args, false);
        EXPECT_EQ(r.code, 2) << args << ": " << r.output;
    }
}

}  // namespace
