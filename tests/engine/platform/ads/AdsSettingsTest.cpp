/*
 * Checks how ad settings are read from JSON: values given are taken over, missing keys keep their
 * defaults, and bad input throws a std::runtime_error that names the source and the key. Files go
 * through FromJsonFile(), while FromJson() takes parsed JSON plus a source name for the messages.
 * The last test covers the conversion between reward outcomes and their names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/ads/AdsSettings.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

std::filesystem::path Write(const testsupport::TempFolder& dir, const std::string& name, const std::string& text) {
    const auto path = dir / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a test reads it.
    std::ofstream(path) << text;
    return path;
}

TEST(AdsSettings, ReadsEveryKeyFromAFile) {
    testsupport::TempFolder dir;
    const auto path = Write(dir, "ads.json", R"({
        "appKey": "abc", "rewardedPlacementId": "rv", "interstitialPlacementId": "int",
        "bannerPlacementId": "ban",
        "simulation": {"fill": false, "failFirstLoads": 2, "initSeconds": 0.5, "loadSeconds": 3,
                       "outcome": "player", "videoSeconds": 30, "closeAfterSeconds": 4}})");
    const AdsSettings s = AdsSettings::FromJsonFile(path);
    EXPECT_EQ(s.appKey, "abc");
    EXPECT_EQ(s.PlacementId(AdFormat::Rewarded), "rv");
    EXPECT_EQ(s.PlacementId(AdFormat::Interstitial), "int");
    EXPECT_EQ(s.PlacementId(AdFormat::Banner), "ban");
    EXPECT_FALSE(s.simulation.fill);
    EXPECT_EQ(s.simulation.failFirstLoads, 2);
    EXPECT_DOUBLE_EQ(s.simulation.initSeconds, 0.5);
    EXPECT_DOUBLE_EQ(s.simulation.loadSeconds, 3.0);
    EXPECT_EQ(s.simulation.outcome, RewardedOutcome::Player);
    EXPECT_DOUBLE_EQ(s.simulation.videoSeconds, 30.0);
    EXPECT_DOUBLE_EQ(s.simulation.closeAfterSeconds, 4.0);
}

TEST(AdsSettings, MissingKeysKeepTheDefaults) {
    // Only one nested key is given, which shows that defaults are kept key by key inside
    // "simulation" as well: fill stays true while outcome changes.
    const AdsSettings s = AdsSettings::FromJson(nlohmann::json::parse(R"({"simulation": {"outcome": "closed"}})"), "x");
    const AdsSettings defaults;
    EXPECT_EQ(s.appKey, defaults.appKey);
    EXPECT_EQ(s.rewardedPlacementId, defaults.rewardedPlacementId);
    EXPECT_TRUE(s.simulation.fill);
    EXPECT_EQ(s.simulation.outcome, RewardedOutcome::Closed);
}

TEST(AdsSettings, BadValuesNameTheSourceAndTheKey) {
    // Each message has the form source, path of the key, reason. Nested keys give the full path,
    // as in /simulation/speed, and a fault in the document itself is reported at "/".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"apKey": "x"})", "ads.json: /apKey: unknown key"},
        {R"({"appKey": 5})", "ads.json: /appKey: expected a string"},
        {R"({"simulation": {"speed": 1}})", "ads.json: /simulation/speed: unknown key"},
        {R"({"simulation": {"loadSeconds": -1}})", "ads.json: /simulation/loadSeconds: must not be negative"},
        {R"({"simulation": {"videoSeconds": "long"}})", "ads.json: /simulation/videoSeconds: expected a number of seconds"},
        {R"({"simulation": {"outcome": "skipped"}})", "ads.json: /simulation/outcome: expected \"watched\", \"closed\" or \"player\""},
        {R"({"simulation": {"fill": 1}})", "ads.json: /simulation/fill: expected true or false"},
        {R"({"simulation": {"failFirstLoads": -3}})", "ads.json: /simulation/failFirstLoads: expected a whole number from 0 to 1000000"},
        {R"({"simulation": []})", "ads.json: /simulation: expected an object"},
        {R"([1, 2])", "ads.json: /: expected an object"},
    };
    for (auto [text, message] : cases) {
        try {
            AdsSettings::FromJson(nlohmann::json::parse(text), "ads.json");
            // Reached only if nothing was thrown; without it, input that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << text << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(AdsSettings, UnreadableFilesAreErrorsNamingThem) {
    testsupport::TempFolder dir;
    // The text stops after the colon, so the file can be opened but not parsed.
    const auto broken = Write(dir, "broken-ads.json", "{\"appKey\": ");
    try {
        AdsSettings::FromJsonFile(broken);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 can only match at the start, so this is a prefix test. The
        // parser's own details may follow and are not compared.
        EXPECT_EQ(std::string(e.what()).rfind(broken.string() + ": not valid JSON", 0), 0u) << e.what();
    }
    EXPECT_THROW(AdsSettings::FromJsonFile("/nonexistent/ads.json"), std::runtime_error);
}

TEST(RewardedOutcome, NamesRoundTrip) {
    for (auto o : {RewardedOutcome::Watched, RewardedOutcome::Closed, RewardedOutcome::Player}) {
        RewardedOutcome parsed{};
        ASSERT_TRUE(ParseRewardedOutcome(RewardedOutcomeName(o), parsed));
        EXPECT_EQ(parsed, o);
    }
    // Names are case-sensitive, and a failed parse leaves the output as it was. Starting from
    // Closed makes an overwrite with Watched visible.
    RewardedOutcome untouched = RewardedOutcome::Closed;
    EXPECT_FALSE(ParseRewardedOutcome("Watched", untouched));
    EXPECT_EQ(untouched, RewardedOutcome::Closed);
}

}  // namespace
}  // namespace engine
