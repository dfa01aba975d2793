#include "engine/platform/Analytics.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonlAnalyticsBackend.h"
#include "engine/platform/RecordingAnalyticsBackend.h"
#include "support/TempFolder.h"
#include "engine/platform/WallClock.h"
#include "support/JsonRead.h"

using engine::AdAction;
using engine::AdType;
using engine::Analytics;
using engine::AnalyticsEvent;
using engine::ProgressionStatus;

namespace {

using testsupport::At;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::Reset();
        // Stops the clock at a known instant so that event times can be compared as exact text.
        engine::WallClock::UseFake(engine::DateTime::ParseIso8601("2026-12-23T00:00:00Z"));
    }
    void TearDown() override {
        Analytics::Reset();
        // The clock and the data folder are process-wide too, and would otherwise carry over into
        // other tests.
        engine::WallClock::UseReal();
        engine::DataFolder::Set({});
    }
};

TEST_F(AnalyticsTest, RecordsEventsInOrderWithTheirValues) {
    auto rec = std::make_shared<engine::RecordingAnalyticsBackend>();
    Analytics::SetBackend(rec);
    Analytics::Initialize();
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "3_Tile (2)_Purchase");
    Analytics::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "pintaleAD", "rewardedChestAD");
    Analytics::NewProgressionEvent(ProgressionStatus::Fail, "0");

    auto events = rec->Events();
    // Three events were sent, but initialising records one of its own at index 0.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, AnalyticsEvent::Kind::Initialise);
    EXPECT_EQ(events[1].kind, AnalyticsEvent::Kind::Progression);
    EXPECT_EQ(events[1].status, ProgressionStatus::Start);
    EXPECT_EQ(events[1].progression, "3_Tile (2)_Purchase");
    EXPECT_EQ(events[2].kind, AnalyticsEvent::Kind::Ad);
    EXPECT_EQ(events[2].action, AdAction::RewardReceived);
    EXPECT_EQ(events[2].adType, AdType::RewardedVideo);
    EXPECT_EQ(events[2].sdkName, "pintaleAD");
    EXPECT_EQ(events[2].placement, "rewardedChestAD");
    EXPECT_EQ(events[3].status, ProgressionStatus::Fail);
    EXPECT_EQ(events[3].time.ToIso8601(), "2026-12-23T00:00:00Z");
}

TEST_F(AnalyticsTest, EventsBeforeInitialiseAreDroppedWithAWarning) {
    auto rec = std::make_shared<engine::RecordingAnalyticsBackend>();
    Analytics::SetBackend(rec);
    engine::LogCapture log;
    // A back end is already set, so what is missing is the Initialize call. The event is dropped
    // rather than kept for later, and a warning names its kind.
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "0");
    EXPECT_TRUE(rec->Events().empty());
    EXPECT_TRUE(log.Contains("Analytics event before initialise dropped: progression"));
    EXPECT_FALSE(Analytics::IsInitialized());
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::IsInitialized());
}

TEST_F(AnalyticsTest, WithoutABackEndNothingHappens) {
    Analytics::Initialize();
    Analytics::NewProgressionEvent(ProgressionStatus::Complete, "1");
    // Initialising does not create a back end by itself, and events sent without one are simply
    // lost.
    EXPECT_EQ(Analytics::Backend(), nullptr);
}

TEST_F(AnalyticsTest, DataFolderFileGetsOneJsonLinePerEvent) {
    testsupport::TempFolder dir;
    engine::DataFolder::Set(dir / "data");
    Analytics::UseDataFolder();
    Analytics::Initialize();
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "0");
    Analytics::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "pintaleAD", "worldMapAD");
    // A second run appends.
    Analytics::UseDataFolder();
    Analytics::NewProgressionEvent(ProgressionStatus::Complete, "quote \" and \xC3\xA9");

    std::ifstream in(dir / "data" / Analytics::FileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"time":"2026-12-23T00:00:00Z","event":"initialise"})");
    EXPECT_EQ(lines[1], R"({"time":"2026-12-23T00:00:00Z","event":"progression","status":"start","progression":"0"})");
    EXPECT_EQ(lines[2],
              R"({"time":"2026-12-23T00:00:00Z","event":"ad","action":"reward-received","adType":"rewarded-video",)"
              R"("sdkName":"pintaleAD","placement":"worldMapAD"})");
    EXPECT_EQ(At(nlohmann::json::parse(lines[3]), "progression"), "quote \" and \xC3\xA9");
}

TEST_F(AnalyticsTest, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
    testsupport::TempFolder dir;
    // The parent folder does not exist and the back end does not create it, so opening the file
    // fails.
    auto path = dir / "missing-folder" / "analytics.jsonl";
    Analytics::SetBackend(std::make_shared<engine::JsonlAnalyticsBackend>(path));
    engine::LogCapture log;
    Analytics::Initialize();
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "0");
    auto errors = log.Texts(engine::LogLevel::Error);
    // Both the initialise and the progression event failed, yet only the first failure is logged,
    // which keeps a lasting fault from filling the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Analytics event not written to " + path.string() + ": No such file or directory");
    // Once the folder exists the next event makes the file, so the back end tries again after a
    // failure instead of giving up.
    std::filesystem::create_directories(path.parent_path());
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "1");
    EXPECT_TRUE(engine::Files::Exists(path));
}

// The enum type picks the overload. Names are lower case with hyphens between words, the form in
// which they appear in the JSON lines.
TEST(AnalyticsEventNames, EveryValueHasItsName) {
    EXPECT_STREQ(AnalyticsEvent::Name(ProgressionStatus::Complete), "complete");
    EXPECT_STREQ(AnalyticsEvent::Name(AdAction::FailedShow), "failed-show");
    EXPECT_STREQ(AnalyticsEvent::Name(AdType::OfferWall), "offer-wall");
    EXPECT_STREQ(AnalyticsEvent::Name(AnalyticsEvent::Kind::Ad), "ad");
}

}  // namespace
