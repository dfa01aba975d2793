// Reward chests: the offer and respawn countdowns on the wall clock, the
// video's payment, one-time and stop-after-video chests, across restarts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/progression/RewardChest.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// The defaults describe a chest that comes back after its respawn time, also after a watched
// video. Tests name just the fields they change.
struct ChestKind {
    bool respawnable = true;
    bool stopAfterVideo = false;
};

// A chest is driven here by trigger calls and button clicks, while Run moves frames and wall clock
// in step. Payments arrive through a shared event and collect in `paid`, which is subscribed once
// in SetUp and so keeps its entries over a restart. Restart saves, replaces the world and the ads
// manager and boots again, but builds no chest: a test calls Chest again, and the shared id
// "chest" leads it to its saved state.
class RewardChestTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        clock = engine::WallClock::UseFake(engine::DateTime::FromCivil(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        token = RewardChest::GetRewards().Add([this](glm::vec3, int amount) { paid.push_back(amount); });
        Boot();
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is.
        RewardChest::GetRewards().Remove(token);
        engine::AdsManager::DestroyInstance();
        CoreTest::TearDown();
        engine::WallClock::UseReal();
    }
    void Boot() {
        engine::AdsSettings settings;
        settings.simulation.loadSeconds = 0.1;
        settings.simulation.videoSeconds = 1.0;
        engine::AdsManager::Configure(settings);
        engine::Analytics::Initialize();
        saves = GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        GameObject* k = GameObject::Create("Keeper");
        k->SetTag("Player");
        keeper = k->AddComponent<engine::BoxCollider>();
        // The simulated ad takes 0.1 s to load, so 0.2 s of play makes sure that the first click
        // finds a video ready.
        Run(0.2);
    }
    RewardChest* Chest(ChestKind kind = {}) {
        GameObject* o = GameObject::Create("Chest");
        // All fields and references are set while the chest is inactive, so it wakes up complete.
        // The single frame run at the end lets it start.
        o->SetActive(false);
        o->AddComponent<SaveableEntity>()->_id.Value = "chest";
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        auto* c = o->AddComponent<RewardChest>();
        c->rewardAmount = 255;
        c->maxWaitTime = 60;
        c->respawnTime = 600;
        c->isRespawnable = kind.respawnable;
        c->shouldStopAfterWatchedAD = kind.stopAfterVideo;
        c->col = box;
        c->timerCountText = GameObject::Create("Count", o)->AddComponent<engine::Text>();
        c->openCloseObjects.emplace_back(GameObject::Create("Lid", o));
        o->SetActive(true);
        Run(0.02);
        return c;
    }
    // Frames and the wall clock move together, as in play.
    void Run(double seconds) {
        // Rounding gives the nearest frame count, for example 2950 frames for 59 s. Cutting off
        // the fraction could drop a frame whenever the division lands just below a whole number.
        for (long i = 0, n = std::lround(seconds / 0.02); i < n; ++i) {
            clock->Advance(0.02);
            Step();
        }
    }
    void Restart(double away) {
        saves->Save();
        world->SendApplicationQuit();
        world = std::make_unique<engine::World>();
        engine::AdsManager::DestroyInstance();
        // The wall clock moves while no world is running frames, so a chest can learn of this time
        // from the clock alone.
        clock->Advance(away);
        Boot();
    }

    std::shared_ptr<engine::FakeWallClock> clock;
    SavingLoadingManager* saves = nullptr;
    engine::BoxCollider* keeper = nullptr;
    std::vector<int> paid;
    engine::EventToken token = 0;
};

TEST_F(RewardChestTest, AnIgnoredOfferClosesAfterItsTimeAndTheChestComesBackAfterTheRespawn) {
    RewardChest* c = Chest();
    c->OnTriggerEnter(*keeper);
    c->OnTriggerExit(*keeper);
    EXPECT_TRUE(c->isStarted);
    Run(59);
    EXPECT_TRUE(c->Available()) << "the offer runs on while the keeper is away";
    // The offer lasts 60 s, and 59 + 1.5 passes its end by half a second. The respawn then ends
    // near 660 s: 60.5 + 598 = 658.5 is still too early, and another 2.5 s reaches 661.
    Run(1.5);
    EXPECT_TRUE(c->respawning);
    EXPECT_FALSE(c->Available());
    EXPECT_FALSE(c->openCloseObjects[0]->activeSelf());
    Run(598);
    EXPECT_FALSE(c->Available());
    Run(2.5);
    EXPECT_TRUE(c->Available());
    EXPECT_FALSE(c->isStarted);
    EXPECT_TRUE(paid.empty());
}

TEST_F(RewardChestTest, AWatchedVideoPaysTheRewardAndStartsTheRespawnAtOnce) {
    RewardChest* c = Chest();
    c->OnTriggerEnter(*keeper);
    c->RVButtonClick();
    EXPECT_FALSE(c->timer->timerIsRunning) << "the click stops the offer";
    // The video takes 1 s and pays at its end, so about 0.5 s of the 600 s respawn has run when
    // the checks are made. That is where 599.5 comes from.
    Run(1.5);
    EXPECT_EQ(paid, std::vector<int>{255});
    EXPECT_TRUE(c->isRewarded);
    EXPECT_TRUE(c->respawning);
    EXPECT_NEAR(c->respawnTimer->timeRemaining, 600 - 0.5, 0.1);
}

TEST_F(RewardChestTest, OneTimeAndStopAfterVideoChestsAreGoneForGoodAlsoAfterARestart) {
    RewardChest* once = Chest({.respawnable = false});
    once->OnTriggerEnter(*keeper);
    Run(61);
    EXPECT_TRUE(once->finished);
    EXPECT_FALSE(once->gameObject().activeSelf());
    Restart(10);
    // Chest activates the object itself, so finding it inactive shows that the restored state has
    // hidden it again.
    EXPECT_FALSE(Chest({.respawnable = false})->gameObject().activeSelf());

    world = std::make_unique<engine::World>();
    engine::AdsManager::DestroyInstance();
    Boot();
    // Both halves of the test use the id "chest". Without an empty state the second chest would
    // take over the finished state of the first and never make an offer.
    saves->stateFile = engine::nrbf::StringMap();
    RewardChest* stop = Chest({.respawnable = true, .stopAfterVideo = true});
    stop->OnTriggerEnter(*keeper);
    stop->RVButtonClick();
    Run(1.5);
    EXPECT_EQ(paid, std::vector<int>{255});
    // The chest is respawnable as well, so stopping after a video must take precedence over the
    // respawn.
    EXPECT_FALSE(stop->gameObject().activeSelf());
    Restart(1);
    EXPECT_FALSE(Chest({.respawnable = true, .stopAfterVideo = true})->gameObject().activeSelf());
}

TEST_F(RewardChestTest, ARespawnResumesWithTheWallClockTimeLeftAfterARestart) {
    RewardChest* c = Chest();
    c->OnTriggerEnter(*keeper);
    c->RVButtonClick();
    Run(1.5);
    ASSERT_TRUE(c->respawning);
    Run(300);
    Restart(120);
    c = Chest();
    EXPECT_TRUE(c->respawning);
    EXPECT_FALSE(c->Available());
    // By the restart about 300.5 s of the respawn had passed in play, and 120 s passed away, which
    // leaves 179.5 s. Boot and Chest use another 0.22 s, so after 179 s a fraction of a second is
    // still missing.
    Run(179);
    EXPECT_FALSE(c->Available());
    Run(1.5);
    EXPECT_TRUE(c->Available()) << "back 3 minutes after the start";
}

// A saved due time further away than the countdown is long (a save edited to
// the year 9999, a clock set a year back since) runs one whole countdown at
// most, and the next save holds the clamped time.
TEST_F(RewardChestTest, ASavedDueTimeBeyondTheCountdownIsHeldToItsLength) {
    struct Case {
        const char* name;
        bool respawning;
        engine::DateTime due;
        double length;
    };
    const engine::DateTime now = engine::WallClock::Now();
    const Case cases[] = {
        {"offer in 9999", false, engine::DateTime::FromCivil(9999, 12, 31, 0, 0, 0, engine::DateTimeKind::Utc), 60},
        {"respawn in 9999", true, engine::DateTime::FromCivil(9999, 12, 31, 0, 0, 0, engine::DateTimeKind::Utc), 600},
        {"respawn a year on", true, now.AddSeconds(365.0 * 24 * 3600), 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardChest::SaveData d;
        d.timerOpeningTime = c.due.ToBinaryText();
        d.respawning = c.respawning;
        d.isStarted = true;
        engine::nrbf::StringMap entity;
        entity.Set("RewardChest", engine::nrbf::ToRecord(d));
        saves->stateFile.Set("chest", entity.ToValue());
        RewardChest* chest = Chest();
        Timer& running = c.respawning ? *chest->respawnTimer : *chest->timer;
        EXPECT_TRUE(running.timerIsRunning);
        EXPECT_LE(running.timeRemaining, c.length);
        EXPECT_GT(running.timeRemaining, c.length - 1);
        const auto saved = engine::nrbf::FromRecord<RewardChest::SaveData>(chest->CaptureState());
        EXPECT_LE(engine::DateTime::FromBinaryText(saved.timerOpeningTime) - engine::WallClock::Now(), c.length + 0.1);
        if (c.respawning) {
            Run(c.length + 0.5);
            EXPECT_TRUE(chest->Available()) << "back after one respawn time";
        }
        world->Destroy(&chest->gameObject());
        Run(0.02);
        saves->stateFile = engine::nrbf::StringMap();
    }
}

// The clock set a year back while a respawn runs: it ends one respawn time
// later at the most, not a year later.
TEST_F(RewardChestTest, AClockSetBackWhileARespawnRunsDoesNotStretchIt) {
    RewardChest* c = Chest();
    c->OnTriggerEnter(*keeper);
    c->RVButtonClick();
    Run(1.5);
    ASSERT_TRUE(c->respawning);
    clock->Set(engine::WallClock::Now().AddSeconds(-365.0 * 24 * 3600));
    Run(0.02);
    EXPECT_LE(c->respawnTimer->timeRemaining, 600.0f);
    Run(601);
    EXPECT_TRUE(c->Available());
}

TEST_F(RewardChestTest, EachOfferEndsOnceHoweverOftenItWasStarted) {
    RewardChest* c = Chest();
    for (int i = 0; i < 3; ++i) {
        c->OnTriggerEnter(*keeper);
        c->RVButtonClick();  // no video shown twice at once; each click stops the offer
        c->OnTriggerExit(*keeper);
    }
    // Starting an offer must not subscribe to the timer again. Three subscriptions would handle
    // the end of one offer three times.
    EXPECT_EQ(c->timer->OnComplete.Count(), 1u);
}

TEST_F(RewardChestTest, AVideoThatEndsAfterTheChestIsGonePaysNothing) {
    RewardChest* c = Chest();
    c->OnTriggerEnter(*keeper);
    c->RVButtonClick();
    // The chest goes while its video is still playing. The video ends 1 s later within the Run
    // below, so its completion has to cope with a chest that no longer exists.
    world->Destroy(&c->gameObject());
    Run(1.5);
    EXPECT_TRUE(paid.empty());
}

TEST_F(RewardChestTest, CountdownTextTakesTheFrameOffFirst) {
    // Whole seconds are cut off, not rounded: 75.48 shows 15 s and 74.98 shows 14 s. The trailing
    // space is part of the text.
    EXPECT_EQ(RewardChest::CountdownText(75.5 - 0.02), "01 m 15 s ");
    EXPECT_EQ(RewardChest::CountdownText(75.0 - 0.02), "01 m 14 s ");
}

}  // namespace
}  // namespace game::test
