/*
 * Drives AdsManager through a simulated ad network on a virtual clock and checks when ads load,
 * when they can be shown and which callback a rewarded video ends in. In the fixture, Start()
 * configures the shared instance and records its events, Step() moves time on, Show() asks for a
 * video and counts the outcome, and LoadTimes() reads the network's own request log. Settings have
 * to be changed before Start(), which hands them to the manager. Some tests leave this path: one
 * builds the instance on demand, one lets a World supply the time, and the last plugs in a
 * hand-written network.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    // With the initialisation delay left alone, these give a simple timeline: load requested at 0,
    // video ready at 1 and, if shown then, over at 6.
    AdsManagerTest() {
        settings.simulation.loadSeconds = 1.0;
        settings.simulation.videoSeconds = 5.0;
    }
    // The handler set in Start() captures this fixture, so an instance left alive would hold a
    // pointer to a destroyed object.
    ~AdsManagerTest() override { AdsManager::DestroyInstance(); }

    // Unless initSeconds is raised, Configure() already requests the first loads, so they come
    // before the handler is set and are missing from events. LoadTimes() does include them.
    AdsManager& Start() {
        ads = &AdsManager::Configure(settings);
        ads->SetEventHandler([this](const AdEvent& e) { events.push_back(e); });
        return *ads;
    }
    // Frames of game time on the virtual clock.
    void Step(double seconds, double dt = 0.25) {
        // Rounding keeps the division from dropping a frame: Step(1.75) makes 7 updates of 0.25. A
        // step of 0.25 is exact in binary, so times add up without error and the tests can compare
        // them for equality.
        for (long i = 0, n = std::lround(seconds / dt); i < n; ++i) ads->Update(dt);
    }
    SimulatedAdNetwork& Net() { return *ads->Simulated(); }
    std::vector<double> LoadTimes(AdFormat format) {
        std::vector<double> times;
        for (const auto& r : Net().LoadRequests())
            if (r.format == format) times.push_back(r.time);
        return times;
    }
    // A video closed early moves neither counter, so a test that expects a close has to check both
    // for zero.
    void Show() {
        ads->ShowRewardedAd([this] { ++successes; }, [this] { ++failures; });
    }
    int Count(AdEvent::Kind kind, AdFormat format) const {
        int n = 0;
        for (const auto& e : events) n += e.kind == kind && e.format == format;
        return n;
    }

    AdsSettings settings;
    AdsManager* ads = nullptr;
    std::vector<AdEvent> events;
    int successes = 0;
    int failures = 0;
};

TEST_F(AdsManagerTest, NothingLoadsBeforeInitialisationAndNothingShowsBeforeALoad) {
    settings.simulation.initSeconds = 2.0;
    Start();
    Show();
    EXPECT_EQ(failures, 1);
    Step(1.75);
    EXPECT_FALSE(ads->IsInitialised());
    EXPECT_TRUE(Net().LoadRequests().empty());
    Step(0.25);  // t = 2: initialised, all three formats start loading
    EXPECT_TRUE(ads->IsInitialised());
    EXPECT_EQ(LoadTimes(AdFormat::Rewarded), std::vector<double>{2.0});
    EXPECT_EQ(LoadTimes(AdFormat::Interstitial), std::vector<double>{2.0});
    EXPECT_EQ(LoadTimes(AdFormat::Banner), std::vector<double>{2.0});
    Step(0.75);
    Show();
    EXPECT_EQ(failures, 2);
    Step(0.25);  // t = 3: loaded
    EXPECT_TRUE(ads->IsRewardedReady());
    Show();
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(ads->IsShowingRewarded());
}

TEST_F(AdsManagerTest, WithNoVideoReadyOnlyOnFailRunsAndMayBeLeftOut) {
    settings.simulation.fill = false;
    Start();
    Step(10);
    Show();
    EXPECT_EQ(failures, 1);
    ads->ShowRewardedAd([this] { ++successes; });  // what every call site does
    ads->ShowRewardedAd([this] { ++successes; }, nullptr);
    Step(10);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(Net().GetOverlay().showing);
}

TEST_F(AdsManagerTest, AWatchedVideoRunsOnSuccessOnceWhenTheRewardIsEarned) {
    Start();
    Step(1.0);
    Show();
    ASSERT_TRUE(Net().GetOverlay().showing);
    EXPECT_DOUBLE_EQ(Net().GetOverlay().secondsLeft, 5.0);
    Step(4.75);
    EXPECT_EQ(successes, 0);
    EXPECT_DOUBLE_EQ(Net().GetOverlay().secondsLeft, 0.25);
    Step(0.25);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(Net().GetOverlay().showing);
    EXPECT_FALSE(ads->IsShowingRewarded());
    // Long enough for the reload requested at 6 to finish at 7, which gives the last Loaded in the
    // list below, and for a second reward to show up if there were one.
    Step(30);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);

    std::vector<AdEvent::Kind> showKinds;
    for (const auto& e : events)
        if (e.format == AdFormat::Rewarded) showKinds.push_back(e.kind);
    using K = AdEvent::Kind;
    // (The first load request comes before the handler is set.)
    EXPECT_EQ(showKinds, (std::vector<K>{K::Loaded, K::Shown, K::RewardEarned, K::Hidden,
                                         K::LoadRequested, K::Loaded}));
}

TEST_F(AdsManagerTest, AVideoClosedEarlyRunsNothingAndTheNextOneIsLoaded) {
    settings.simulation.outcome = RewardedOutcome::Closed;
    settings.simulation.closeAfterSeconds = 1.0;
    Start();
    Step(1.0);
    Show();
    Step(1.0);  // t = 2: closed, reload requested at once
    EXPECT_FALSE(Net().GetOverlay().showing);
    EXPECT_EQ(LoadTimes(AdFormat::Rewarded), (std::vector<double>{0.0, 2.0}));
    EXPECT_FALSE(ads->IsRewardedReady());
    Step(20);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(ads->IsRewardedReady());

    // The waiting video was loaded while the outcome was still Closed, so this shows that a new
    // outcome applies to videos already loaded.
    ads->SetRewardedOutcome(RewardedOutcome::Watched);  // as the headless script does
    Show();
    Step(5.0);
    EXPECT_EQ(successes, 1);
}

TEST_F(AdsManagerTest, OnTheDesktopThePlayerClosesTheOverlay) {
    settings.simulation.outcome = RewardedOutcome::Player;
    Start();
    Step(1.0);
    Show();
    Step(2.0);
    EXPECT_DOUBLE_EQ(Net().GetOverlay().secondsLeft, 3.0);
    Net().Close();  // before the end: no reward
    EXPECT_FALSE(Net().GetOverlay().showing);
    Step(1.0);
    Show();
    Step(5.0);
    EXPECT_EQ(successes, 1);  // rewarded at the end of the countdown...
    EXPECT_TRUE(Net().GetOverlay().showing);  // ...while the overlay waits for its close button
    EXPECT_TRUE(Net().GetOverlay().rewardEarned);
    // With the Player outcome the overlay stays after the countdown until Close(), and the reload
    // waits for that too, as the load counts around Close() show.
    Step(10.0);
    EXPECT_TRUE(Net().GetOverlay().showing);
    const size_t loadsBefore = LoadTimes(AdFormat::Rewarded).size();
    Net().Close();
    Net().Close();  // a second press does nothing
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(LoadTimes(AdFormat::Rewarded).size(), loadsBefore + 1);
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedAfterDoublingDelaysUpTo64Seconds) {
    settings.simulation.fill = false;
    settings.simulation.loadSeconds = 0.5;
    Start();
    // With half-second loads the requests fall at 0, 2.5, 7, 15.5, 32, 64.5, 129, 193.5 and 258,
    // so 300 seconds hold the nine requests needed for eight waits.
    Step(300);
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
        const auto times = LoadTimes(format);
        ASSERT_GE(times.size(), 9u) << AdFormatName(format);
        std::vector<double> waits;
        // The gap between two requests is the failed load plus the wait, so the half second of
        // loading is taken off: 7 - 2.5 - 0.5 = 4.
        for (size_t i = 1; i < 9; ++i) waits.push_back(times[i] - times[i - 1] - 0.5);
        EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64})) << AdFormatName(format);
    }
    EXPECT_FALSE(ads->IsRewardedReady());
    EXPECT_FALSE(ads->IsBannerShown());
    EXPECT_GE(ads->FailedAttempts(AdFormat::Rewarded), 8);
    EXPECT_GT(ads->RetryIn(AdFormat::Rewarded), 0.0);
    EXPECT_LE(ads->RetryIn(AdFormat::Rewarded), 64.0);
}

TEST_F(AdsManagerTest, ASuccessfulLoadStartsTheRetryDelaysAgain) {
    // The number applies to each format separately. If the three formats shared it, the rewarded
    // ad would not fail three times in a row.
    settings.simulation.failFirstLoads = 3;
    Start();
    // Loads at 0, 3, 8, 17 (each failure + 2, 4, 8 s); the fourth succeeds at 18.
    Step(17.75);
    EXPECT_FALSE(ads->IsRewardedReady());
    EXPECT_EQ(ads->FailedAttempts(AdFormat::Rewarded), 3);
    Step(0.25);
    EXPECT_TRUE(ads->IsRewardedReady());
    EXPECT_EQ(ads->FailedAttempts(AdFormat::Rewarded), 0);
    EXPECT_LT(ads->RetryIn(AdFormat::Rewarded), 0.0);
    EXPECT_EQ(LoadTimes(AdFormat::Rewarded), (std::vector<double>{0, 3, 8, 17}));

    // Loads fail again from here, but the video that is already loaded can still be shown.
    Net().SetFill(false);
    Show();
    Step(5.0);  // t = 23: watched, reload fails at 24, retried after 2 s, not 16
    EXPECT_EQ(successes, 1);
    Step(1.0);
    EXPECT_EQ(ads->FailedAttempts(AdFormat::Rewarded), 1);
    EXPECT_DOUBLE_EQ(ads->RetryIn(AdFormat::Rewarded), 2.0);
}

TEST_F(AdsManagerTest, TheBannerIsShownBottomCentreOnWhiteOnceLoaded) {
    settings.simulation.failFirstLoads = 2;
    Start();
    Step(1.0);  // first load failed
    EXPECT_FALSE(ads->IsBannerShown());
    EXPECT_FALSE(Net().GetBanner().visible);
    Step(7.75);  // loads at 0, 3, 8; the third is done at 9
    EXPECT_FALSE(Net().GetBanner().visible);
    Step(0.25);
    ASSERT_TRUE(Net().GetBanner().visible);
    EXPECT_TRUE(ads->IsBannerShown());
    const auto& banner = Net().GetBanner();
    EXPECT_EQ(banner.placementId, settings.bannerPlacementId);
    EXPECT_EQ(banner.layout.position, BannerPosition::BottomCenter);
    for (float c : banner.layout.background) EXPECT_FLOAT_EQ(c, 1.0f);
}

TEST_F(AdsManagerTest, InterstitialsAreLoadedButNeverShown) {
    Start();
    // Each round shows the loaded video and watches it to the end. The reload is requested in the
    // round's last frame, so the next Step(1.0) is just enough to finish it.
    for (int round = 0; round < 3; ++round) {
        Step(1.0);
        Show();
        Step(5.0);
    }
    EXPECT_EQ(successes, 3);
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_EQ(LoadTimes(AdFormat::Interstitial).size(), 1u);
    EXPECT_EQ(Count(AdEvent::Kind::Shown, AdFormat::Interstitial), 0);
    EXPECT_EQ(Count(AdEvent::Kind::Shown, AdFormat::Rewarded), 3);
    EXPECT_EQ(LoadTimes(AdFormat::Rewarded).size(), 4u);  // one reload after each show
}

TEST_F(AdsManagerTest, AShowWhileAVideoRunsFailsAndTheFirstRewardStillComesOnce) {
    Start();
    Step(1.0);
    Show();
    int secondSuccess = 0;
    ads->ShowRewardedAd([&] { ++secondSuccess; }, [this] { ++failures; });
    EXPECT_EQ(failures, 1);
    Step(5.0);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(secondSuccess, 0);
}

TEST_F(AdsManagerTest, ARewardThatAsksForAnotherVideoRunsOnce) {
    Start();
    Step(1.0);
    int nested = 0;
    int nestedFail = 0;
    // The reward callback runs while the first video still counts as showing, because RewardEarned
    // comes before Hidden. The inner request therefore fails, and it is not kept for later either.
    ads->ShowRewardedAd([&] {
        ++successes;
        ads->ShowRewardedAd([&] { ++nested; }, [&] { ++nestedFail; });
    });
    Step(20.0);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(nestedFail, 1);
}

TEST_F(AdsManagerTest, TheScriptCanMakeAVideoReadyOrTakeItAway) {
    settings.simulation.fill = false;
    Start();
    // Loads have failed at 1, 4 and 9 and the next retry is due at 17, so only the script call can
    // make a video ready at 10.
    Step(10.0);
    ads->SetRewardedReady(true);
    EXPECT_TRUE(ads->IsRewardedReady());  // at once, without waiting for the retry
    EXPECT_LT(ads->RetryIn(AdFormat::Rewarded), 0.0);
    Show();
    ads->SetRewardedReady(false);  // the running video plays on
    Step(5.0);
    EXPECT_EQ(successes, 1);
    Step(5.0);
    EXPECT_FALSE(ads->IsRewardedReady());  // the reload after it failed

    ads->SetRewardedReady(true);
    EXPECT_TRUE(ads->IsRewardedReady());
    ads->SetRewardedReady(false);
    EXPECT_FALSE(ads->IsRewardedReady());
    Show();
    EXPECT_EQ(failures, 1);
    // Making a video ready cleared the earlier failures: the count is 1 here although loads also
    // failed at 16 and 19.
    Step(1.0);
    EXPECT_EQ(ads->FailedAttempts(AdFormat::Rewarded), 1);
}

TEST_F(AdsManagerTest, TheInstanceIsCreatedOnDemandWithTheDefaultSettings) {
    AdsManager::DestroyInstance();
    EXPECT_FALSE(AdsManager::HasInstance());
    AdsSettings defaults;
    defaults.appKey = "key-123";
    AdsManager::SetDefaultSettings(defaults);
    AdsManager& first = AdsManager::Instance();
    EXPECT_TRUE(AdsManager::HasInstance());
    EXPECT_EQ(&AdsManager::Instance(), &first);
    ASSERT_NE(first.Simulated(), nullptr);
    EXPECT_EQ(first.Simulated()->AppKey(), "key-123");
    // The defaults are kept apart from the instance and outlast it, so they are put back for later
    // tests.
    AdsManager::SetDefaultSettings(AdsSettings{});
}

TEST_F(AdsManagerTest, TheWorldsFrameLoopDrivesTheClient) {
    World world;
    Start();
    // Nothing here calls Update(), so the world's loop has to. The tolerance below allows for
    // 0.05f not being exact, and the one-second load must be finished when the run ends.
    world.Run(1.0, 0.05f);
    EXPECT_NEAR(ads->Time(), 1.0, 1e-4);
    EXPECT_TRUE(ads->IsRewardedReady());
}

TEST(AdsManagerRetryDelay, IsTwoToTheFailedAttemptsCappedAtSix) {
    const std::pair<int, double> cases[] = {{1, 2}, {2, 4}, {3, 8}, {5, 32}, {6, 64}, {7, 64}, {1000, 64}};
    for (auto [attempts, delay] : cases) EXPECT_EQ(AdsManager::RetryDelay(attempts), delay) << attempts;
}

// A network that claims a video but cannot show it, as a real SDK sometimes does.
class StubbornNetwork : public AdNetwork {
public:
    void Initialise(const std::string&) override {}
    void Load(AdFormat, const std::string&) override {}
    bool IsReady(AdFormat) const override { return true; }
    // IsReady() says yes and this says no, so the manager has to go by this result and run the
    // failure callback.
    bool ShowRewarded(const std::string&) override { return false; }
    void ShowBanner(const std::string&, const BannerLayout&) override {}
    void Update(double) override {}
};

TEST(AdsManagerOnARealNetwork, AVideoThatCannotBeShownRunsOnFailAndScriptControlIsRefused) {
    AdsManager& ads = AdsManager::Configure(AdsSettings{}, std::make_unique<StubbornNetwork>());
    EXPECT_EQ(ads.Simulated(), nullptr);
    int fails = 0;
    ads.ShowRewardedAd([] { FAIL() << "no reward without a video"; }, [&] { ++fails; });
    EXPECT_EQ(fails, 1);
    LogCapture log;
    ads.SetRewardedReady(true);
    ads.SetRewardedOutcome(RewardedOutcome::Closed);
    EXPECT_TRUE(log.ContainsError("AdsManager: SetRewardedReady needs the simulated ad network"));
    EXPECT_TRUE(log.ContainsError("AdsManager: SetRewardedOutcome needs the simulated ad network"));
    // There is no fixture here to remove the instance.
    AdsManager::DestroyInstance();
}

}  // namespace
}  // namespace engine
