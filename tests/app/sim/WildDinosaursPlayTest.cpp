// The wild of the first park, played from a fresh start: the keeper walks out
// of the park gate and meets the herd of the nearest habitat within a
// minute; they run from it; charming one to the full (as much charm as it
// takes, at once: the keeper's own view drains what it loses sight of) tames
// it; a new one of the herd's kinds waits hidden at the habitat until the
// opening tutorial's first visitor has left, then grows back and is wild again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/sim/SimDriver.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const json* Find(const json& state, const std::string& name) {
    for (const auto& d : state["dinosaurs"])
        if (d["name"] == name) return &d;
    return nullptr;
}

// The herd's newcomer: a copy of one of its species' templates.
const json* Newcomer(const json& state) {
    for (const char* name : {"Stegosaurus(Clone)", "Triceratops(Clone)"})
        if (const json* d = Find(state, name)) return d;
    return nullptr;
}

class WildDinosaursPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::path(SAURPARK_BINARY_DIR) / "test-data" / "wild-dinosaurs";
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(data);
    }
    fs::path data;
};

TEST_F(WildDinosaursPlayTest, TheKeeperMeetsAFleeingHerdTamesOneAndANewOneGrowsBackAfterTheTutorial) {
    app::SimOptions o;
    o.host.dataDir = data.string();
    o.host.seed = 3;
    o.host.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    o.seconds = 75.0;
    o.trace = data / "trace.jsonl";
    const std::string script =
        "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
        "{\"at\":5,\"do\":\"walk-to\",\"object\":\"HornedMeadow\",\"within\":4}\n"
        "{\"at\":20,\"do\":\"dump\",\"file\":\"" + (data / "met.json").string() + "\"}\n"
        "{\"at\":21,\"do\":\"charm\",\"object\":\"Stego1\",\"amount\":3}\n"
        "{\"at\":21,\"do\":\"dump\",\"file\":\"" + (data / "charmed.json").string() + "\"}\n"
        "{\"at\":22,\"do\":\"charm\",\"object\":\"Stego1\",\"amount\":20}\n"
        "{\"at\":23,\"do\":\"dump\",\"file\":\"" + (data / "tamed.json").string() + "\"}\n"
        "{\"at\":45,\"do\":\"dump\",\"file\":\"" + (data / "waiting.json").string() + "\"}\n"
        "{\"at\":45,\"do\":\"pref\",\"key\":\"TUTORIAL_VISITOR_LEAVED\",\"int\":1}\n";
    engine::LogCapture log;
    app::SimDriver(o, app::SimScript::Parse(script, "inline")).Run();

    // Every second of the walk: did a raptor of the habitat run from the keeper?
    std::ifstream trace(o.trace);
    std::string line;
    double fledAt = -1;
    while (std::getline(trace, line)) {
        json state = json::parse(line);
        if (!state["dinosaurs"].is_array()) continue;
        for (const char* name : {"Trike1", "Trike2", "Stego1"}) {
            const json* d = Find(state, name);
            if (d && (*d)["state"] == "EscapeState" && fledAt < 0) fledAt = state["time"].get<double>();
        }
    }
    ASSERT_GE(fledAt, 0) << "a dinosaur of the habitat by the park gate ran from the keeper";
    EXPECT_LT(fledAt, 4.5 + 60) << "within a minute of play";

    auto read = [&](const char* file) {
        std::ifstream in(data / file);
        return json::parse(in);
    };
    json met = read("met.json");
    ASSERT_GE(met["dinosaurs"].size(), 12u) << "every habitat is populated";
    for (const auto& d : met["dinosaurs"]) {
        EXPECT_EQ(d["layer"], 3) << d["name"];
        EXPECT_TRUE(d["isTameable"]) << d["name"];
        EXPECT_FALSE(d["friendly"]) << d["name"];
    }

    json charmedState = read("charmed.json");
    const json* charmed = Find(charmedState, "Stego1");
    ASSERT_NE(charmed, nullptr);
    EXPECT_EQ((*charmed)["currentHealth"], 3.0);
    EXPECT_EQ((*charmed)["health"], 20.0);

    json tamed = read("tamed.json");
    const json* stego = Find(tamed, "Stego1");
    ASSERT_NE(stego, nullptr);
    EXPECT_EQ((*stego)["layer"], 13);
    EXPECT_FALSE((*stego)["isTameable"]);
    EXPECT_TRUE((*stego)["friendly"]);
    EXPECT_EQ((*stego)["currentHealth"], 20.0);
    const json* newcomer = Newcomer(tamed);
    ASSERT_NE(newcomer, nullptr) << "a new one waits at the habitat";
    EXPECT_EQ((*newcomer)["layer"], 0);
    EXPECT_TRUE((*newcomer)["isDead"]);
    for (int axis : {0, 2})  // where the tamed one was placed, not where it was tamed
        EXPECT_NEAR((*newcomer)["habitatPos"][axis].get<double>(), (*stego)["habitatPos"][axis].get<double>(), 1e-3);

    json waitingState = read("waiting.json");
    const json* waiting = Newcomer(waitingState);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ((*waiting)["layer"], 0) << "nothing grows back before the first visitor has left";

    // The first visitor left at 45 s; 20 s later and a bounce on, it is wild.
    std::ifstream last(o.trace);
    json end;
    while (std::getline(last, line)) end = json::parse(line);
    const json* grown = Newcomer(end);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ((*grown)["layer"], 3);
    EXPECT_FALSE((*grown)["isDead"]);
    EXPECT_TRUE((*grown)["isTameable"]);
    EXPECT_EQ((*grown)["state"] == "IdleState" || (*grown)["state"] == "WanderState" || (*grown)["state"] == "EscapeState", true)
        << "it walks the herd's loop: " << (*grown)["state"];
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

}  // namespace
