// Food and workers played from a fresh start: sleeping Stegosauruses woken by
// meat the keeper carries from the feeder house, one worker hired with cash
// and one with a watched video, and the two keeping the pen's feeder stocked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/sim/SimDriver.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class FoodSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::path(SAURPARK_BINARY_DIR) / "test-data" / "food-sim";
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(data);
    }
    json Read(const std::string& file) const {
        std::ifstream in(data / file);
        return json::parse(in);
    }
    std::string Script() const {
        std::ifstream in(fs::path(SAURPARK_SOURCE_DIR) / "tests/game/park/sim/feed_and_hire.jsonl");
        std::stringstream ss;
        ss << in.rdbuf();
        return std::regex_replace(ss.str(), std::regex("\"file\":\"([a-z]+\\.json)\""),
                                  "\"file\":\"" + data.string() + "/$1\"");
    }
    static std::vector<std::string> StegoStates(const json& dump) {
        std::vector<std::string> out;
        for (const auto& d : dump["dinosaurs"])
            if (d["name"].get<std::string>().rfind("Stego", 0) == 0 && d["layer"] == 9) out.push_back(d["state"]);
        return out;
    }
    static const json& Pen(const json& dump) {
        for (const auto& f : dump["feeds"])
            if (f["enclosure"] == "StegosaurusPen") return f;
        throw std::runtime_error("no Stegosaurus feeder in the dump");
    }
    fs::path data;
};

TEST_F(FoodSimTest, CarryMeatToWakeThePenThenTwoWorkersKeepItStocked) {
    app::SimOptions o;
    o.host.dataDir = data.string();
    o.host.seed = 1;
    o.host.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    o.seconds = 486.0;
    o.trace = data / "trace.jsonl";
    app::SimDriver(o, app::SimScript::Parse(Script(), "feed_and_hire.jsonl")).Run();

    json asleep = Read("asleep.json");
    EXPECT_EQ(StegoStates(asleep), (std::vector<std::string>{"SleepState", "SleepState"}));
    EXPECT_EQ(Pen(asleep)["count"], 0);

    json carrying = Read("carrying.json");
    EXPECT_GE(carrying["keeper"]["stack"]["count"].get<int>(), 5) << "meat taken standing on the mat";
    ASSERT_EQ(carrying["feederBuildings"].size(), 1u);

    json hired = Read("hired.json");
    EXPECT_EQ(hired["feederUpgrades"]["levels"], json::parse("[1, 1, 0, 0, 1]"));
    EXPECT_EQ(hired["workers"].size(), 1u);
    EXPECT_EQ(hired["feederUpgrades"]["rows"][0]["visible"], "rv") << "the next hire costs more than is left";
    EXPECT_EQ(hired["feederUpgrades"]["rows"][0]["label"], "60");
    // Each upgrade's confetti replaced the one before, so one rig is left, at the start.
    EXPECT_EQ(hired["previews"]["count"], 1);
    EXPECT_EQ(hired["previews"]["offsets"][0], 0.0);

    json fed = Read("fed.json");
    EXPECT_GT(Pen(fed)["count"].get<int>(), 0);
    EXPECT_EQ(fed["feederUpgrades"]["levels"][0], 2) << "the video hired the second worker";
    EXPECT_EQ(fed["workers"].size(), 2u);
    for (const auto& s : StegoStates(fed)) EXPECT_NE(s, "SleepState");

    // Five minutes on, the workers have kept the feeder from running dry.
    std::ifstream trace(o.trace);
    std::string line;
    int seconds = 0, carried = 0;
    while (std::getline(trace, line)) {
        json s = json::parse(line);
        if (s["time"].get<double>() < 185.0) continue;
        ++seconds;
        EXPECT_GT(Pen(s)["count"].get<int>(), 0) << "at " << s["time"];
        for (const auto& st : StegoStates(s)) EXPECT_NE(st, "SleepState") << "at " << s["time"];
        for (const auto& w : s["workers"]) carried += w["state"] == "GoToEnclosure" ? 1 : 0;
    }
    EXPECT_GE(seconds, 300);
    EXPECT_GT(carried, 0) << "the workers walked meat to the pen";
}

}  // namespace
