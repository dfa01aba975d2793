// The wild of the first park, played from a fresh start: the keeper walks out
// of the park gate and meets the herd of the nearest habitat within a
// minute; they run from it; charming one to the full (as much charm as it
// takes, at once: the keeper's own view drains what it loses sight of) tames
// it; a new one of the herd's kinds waits hidden at the habitat until the
// opening tutorial's first visitor has left, then grows back and is wild again.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "support/HousedSpecies.h"
#include "support/SimRun.h"

using nlohmann::json;

namespace {

using testsupport::At;

const json* Find(const json& state, const std::string& name) { return testsupport::Named(At(state, "dinosaurs"), name); }

// The herd's newcomer: a copy of one of its species' templates.
const json* Newcomer(const json& state) {
    for (const char* name : {"Stegosaurus(Clone)", "Triceratops(Clone)"})
        if (const json* d = Find(state, name)) return d;
    return nullptr;
}

class WildDinosaursPlayTest : public ::testing::Test {
protected:
    testsupport::SimRun sim{"wild-dinosaurs"};
};

TEST_F(WildDinosaursPlayTest, TheKeeperMeetsAFleeingHerdTamesOneAndANewOneGrowsBackAfterTheTutorial) {
    // The script's charm takes only what the keeper would: a species with a pen.
    testsupport::HousedSpecies park(sim.Data(), {"Stegosaurus"});
    app::SimOptions o = sim.Options(75.0);
    o.host.contentDir = park.dir();
    o.host.seed = 3;
    o.trace = sim / "trace.jsonl";
    const std::string script =
        "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
        "{\"at\":5,\"do\":\"walk-to\",\"object\":\"HornedMeadow\",\"within\":4}\n" +
        sim.Dump(20, "met.json") +
        "{\"at\":21,\"do\":\"charm\",\"object\":\"Stego1\",\"amount\":3}\n" +
        sim.Dump(21, "charmed.json") +
        "{\"at\":22,\"do\":\"charm\",\"object\":\"Stego1\",\"amount\":20}\n" +
        sim.Dump(23, "tamed.json") +
        sim.Dump(45, "waiting.json") +
        "{\"at\":45,\"do\":\"pref\",\"key\":\"TUTORIAL_VISITOR_LEAVED\",\"int\":1}\n";
    engine::LogCapture log;
    testsupport::Play(o, script);

    // Every second of the walk: did a raptor of the habitat run from the keeper?
    double fledAt = -1;
    for (const json& state : testsupport::Trace(o.trace)) {
        if (!state.contains("dinosaurs")) continue;
        for (const char* name : {"Trike1", "Trike2", "Stego1"}) {
            const json* d = Find(state, name);
            if (d && At(*d, "state") == "EscapeState" && fledAt < 0) fledAt = At(state, "time").get<double>();
        }
    }
    ASSERT_GE(fledAt, 0) << "a dinosaur of the habitat by the park gate ran from the keeper";
    EXPECT_LT(fledAt, 4.5 + 60) << "within a minute of play";

    json met = sim.Read("met.json");
    ASSERT_GE(At(met, "dinosaurs").size(), 12u) << "every habitat is populated";
    for (const auto& d : At(met, "dinosaurs")) {
        EXPECT_EQ(At(d, "layer"), 3) << At(d, "name");
        EXPECT_TRUE(At(d, "isTameable")) << At(d, "name");
        EXPECT_FALSE(At(d, "friendly")) << At(d, "name");
    }

    json charmedState = sim.Read("charmed.json");
    const json* charmed = Find(charmedState, "Stego1");
    ASSERT_NE(charmed, nullptr);
    EXPECT_EQ(At(*charmed, "currentHealth"), 3.0);
    EXPECT_EQ(At(*charmed, "health"), 20.0);

    json tamed = sim.Read("tamed.json");
    const json* stego = Find(tamed, "Stego1");
    ASSERT_NE(stego, nullptr);
    EXPECT_EQ(At(*stego, "layer"), 13);
    EXPECT_FALSE(At(*stego, "isTameable"));
    EXPECT_TRUE(At(*stego, "friendly"));
    EXPECT_EQ(At(*stego, "currentHealth"), 20.0);
    const json* newcomer = Newcomer(tamed);
    ASSERT_NE(newcomer, nullptr) << "a new one waits at the habitat";
    EXPECT_EQ(At(*newcomer, "layer"), 0);
    EXPECT_TRUE(At(*newcomer, "isDead"));
    for (int axis : {0, 2})  // where the tamed one was placed, not where it was tamed
        EXPECT_NEAR(At(*newcomer, "habitatPos").at(axis).get<double>(), At(*stego, "habitatPos").at(axis).get<double>(), 1e-3);

    json waitingState = sim.Read("waiting.json");
    const json* waiting = Newcomer(waitingState);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(At(*waiting, "layer"), 0) << "nothing grows back before the first visitor has left";

    // The first visitor left at 45 s; 20 s later and a bounce on, it is wild.
    json end;
    for (const json& state : testsupport::Trace(o.trace)) end = state;
    const json* grown = Newcomer(end);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(At(*grown, "layer"), 3);
    EXPECT_FALSE(At(*grown, "isDead"));
    EXPECT_TRUE(At(*grown, "isTameable"));
    EXPECT_EQ(At(*grown, "state") == "IdleState" || At(*grown, "state") == "WanderState" || At(*grown, "state") == "EscapeState", true)
        << "it walks the herd's loop: " << At(*grown, "state");
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

}  // namespace
