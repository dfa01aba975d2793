// The parks' edges, played from a fresh start: a player holding the stick one
// way for a minute ends at the level's wall, on the ground, in every direction
// and in every park.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

struct Walk {
    const char* name;
    int level;
    float x, z;          // the stick (slightly off a fence's way: the keeper slides round it)
    float limitX, limitZ;  // half the level's ground
};
void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

class LevelBoundsTest : public ::testing::TestWithParam<Walk> {
protected:
    testsupport::SimRun sim{"level-bounds"};
};

TEST_P(LevelBoundsTest, HoldingTheStickForAMinuteEndsAtTheWallOnTheGround) {
    const Walk& w = GetParam();
    if (w.level != 0) {
        // A player who has reached that park before.
        engine::Preferences::Open(sim / engine::Preferences::FileName);
        engine::Preferences::SetInt("FIRST_TIME_OPENING", 0);
        engine::Preferences::SetInt("CurrentLevel", w.level);
        engine::Preferences::Close();
    }
    app::SimOptions o = sim.Options(66.0);
    o.trace = sim / "trace.jsonl";
    const std::string script = "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                               "{\"at\":5,\"do\":\"joystick\",\"x\":" + std::to_string(w.x) +
                               ",\"z\":" + std::to_string(w.z) + "}\n";
    engine::LogCapture log;
    testsupport::Play(o, script);

    json last;
    int seconds = 0;
    for (const json& state : testsupport::Trace(o.trace)) {
        if (!state.contains("keeper")) continue;
        const json& p = At(state, "keeper/position");
        ASSERT_GT(p.at(1).get<double>(), 0.0) << "the keeper is above the ground at " << At(state, "time");
        ASSERT_LE(std::abs(p.at(0).get<double>()), w.limitX) << "inside the park at " << At(state, "time");
        ASSERT_LE(std::abs(p.at(2).get<double>()), w.limitZ) << "inside the park at " << At(state, "time");
        last = state;
        ++seconds;
    }
    ASSERT_GT(seconds, 60);
    EXPECT_EQ(At(last, "currentLevel"), w.level);
    // It walked all the way: it stands against the wall it was heading for.
    const json& p = At(last, "keeper/position");
    if (std::abs(w.x) > 0.5f) {
        EXPECT_NEAR(p.at(0).get<double>() * (w.x > 0 ? 1 : -1), w.limitX, 1.5);
    }
    if (std::abs(w.z) > 0.5f) {
        EXPECT_NEAR(p.at(2).get<double>() * (w.z > 0 ? 1 : -1), w.limitZ, 1.5);
    }
    for (const auto& text : log.Texts(engine::LogLevel::Warning))
        EXPECT_EQ(text.find("fell out of the level"), std::string::npos) << "the walls held: " << text;
}

INSTANTIATE_TEST_SUITE_P(Parks, LevelBoundsTest,
                         ::testing::Values(Walk{"Level0North", 0, 0.3f, 0.95f, 70, 80}, Walk{"Level0South", 0, 0, -1, 70, 80},
                                           Walk{"Level0East", 0, 1, 0, 70, 80}, Walk{"Level0West", 0, -1, 0, 70, 80},
                                           Walk{"Level1North", 1, 0, 1, 70, 80}, Walk{"Level1South", 1, 0.2f, -0.98f, 70, 80},
                                           Walk{"Level1East", 1, 1, 0, 70, 80}, Walk{"Level1West", 1, -1, 0, 70, 80},
                                           Walk{"Level2North", 2, 0, 1, 80, 64}, Walk{"Level2South", 2, 0, -1, 80, 64},
                                           Walk{"Level2East", 2, 1, 0, 80, 64}, Walk{"Level2West", 2, -0.95f, 0.3f, 80, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
