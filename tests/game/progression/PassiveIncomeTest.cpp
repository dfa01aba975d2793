// Passive income: the level's rate, the per-level period amounts, and the
// 30-minute wall-clock timers across restarts, on a fake wall clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/progression/PassiveIncomeData.h"
#include "game/progression/PassiveIncomeLevelManager.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "support/MonoSaveDump.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;

// Each test runs a small world on a fake wall clock, so half an hour passes in one Advance call.
// Boot builds the save manager and the income object and refills `saves`, `data` and `timers`.
// Restart sends the state through a save and a new world, which leaves pointers taken from the old
// world dangling. A level writes its period amount into `data`, while `timers` runs one countdown
// per level index.
class PassiveIncomeTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The fake clock must be in place before Boot, because the first timer takes its due time
        // from the clock as the object starts.
        clock = engine::WallClock::UseFake(DateTime::FromCivil(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc));
        Boot();
    }
    void TearDown() override {
        CoreTest::TearDown();
        // The real clock comes back last, so the base teardown still runs on fake time.
        engine::WallClock::UseReal();
    }
    // The game scene's part: a save manager and the income object, as at start.
    void Boot(const engine::nrbf::StringMap* seed = nullptr) {
        saves = GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        // The seed has to be in the state before the income object exists, since the object picks
        // up its saved state as it starts.
        if (seed) saves->stateFile.Set("passive-income", seed->ToValue());
        GameObject* o = GameObject::Create("PassiveIncome");
        // The object stays inactive until its id and both components are there, so nothing wakes
        // up half built.
        o->SetActive(false);
        o->AddComponent<SaveableEntity>()->_id.Value = "passive-income";
        data = o->AddComponent<PassiveIncomeData>();
        timers = o->AddComponent<PassiveIncomeTimerManager>();
        o->SetActive(true);
        Step();
    }
    // Saves, quits and starts again with a fresh world (after `away` seconds).
    void Restart(double away) {
        saves->Save();
        world->SendApplicationQuit();
        // The new world is constructed first and the assignment then destroys the old one. The
        // clock moves only after that, so no timer of the old world can elapse during the time
        // away.
        world = std::make_unique<engine::World>();
        if (away > 0) clock->Advance(away);
        Boot();
    }
    PassiveIncomeLevelManager* Level(float baseValue, std::vector<PassiveIncomeLevelManager::EnclosureIncome> enclosures,
                                     int hired, int max) {
        GameObject* o = GameObject::Create("LevelIncome");
        o->SetActive(false);
        auto* m = o->AddComponent<PassiveIncomeLevelManager>();
        m->baseValue = baseValue;
        // The sources are callbacks that return copies of the arguments, so a level needs no real
        // enclosures or workers. They are set while the object is inactive, and the Step below
        // lets the level record its period amount before the caller reads it.
        m->enclosureSource = [enclosures] { return enclosures; };
        m->hiredWorkers = [hired] { return hired; };
        m->maxWorkers = [max] { return max; };
        o->SetActive(true);
        Step();
        return m;
    }

    std::shared_ptr<engine::FakeWallClock> clock;
    SavingLoadingManager* saves = nullptr;
    PassiveIncomeData* data = nullptr;
    PassiveIncomeTimerManager* timers = nullptr;
};

TEST_F(PassiveIncomeTest, RateFromEnclosuresWorkersAndBaseAndOnePeriodRecordedPerLevel) {
    // The rate is the enclosure income times the hired share, plus a thirtieth of the base value.
    // With 2 of 4 hired, {2, 0} counts 2 x 1 and {3, 2} counts 3 x 3, so 11 x 0.5 + 10 = 15.5. The
    // period amount is 30 times the rate, here 465. A maximum of 0 must give a share of 0,
    // although 0 / 0 would be NaN and 3 / 0 infinite.
    struct Case {
        int hired, max;
        float rate, period;
    } cases[] = {
        {0, 4, 10.0f, 300.0f},   // no worker: the enclosures earn nothing
        {2, 4, 15.5f, 465.0f},   // (2 + 3 x 3) x 0.5 + 300 / 30
        {0, 0, 10.0f, 300.0f},   // a hiring track without levels: no NaN
        {3, 0, 10.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hired << "/" << c.max);
        // The current level's number, as text, is the key under which the amount is stored. Every
        // case writes to "1", so the third case also shows that 465 is replaced by 300 and not
        // kept or added to.
        PlayerData::SetCurrentLevel(1);
        auto* level = Level(300, {{2, 0}, {3, 2}}, c.hired, c.max);
        EXPECT_FALSE(std::isnan(level->PassiveIncomeRate()));
        EXPECT_FLOAT_EQ(level->PassiveIncomeRate(), c.rate);
        EXPECT_FLOAT_EQ(data->GetDataValue("1"), c.period);
        world->Destroy(&level->gameObject());
        Step();
    }
    EXPECT_FLOAT_EQ(data->GetDataValue("7"), 0.0f) << "a level never played pays nothing";
}

TEST_F(PassiveIncomeTest, ALevelShownAgainIsTheInstanceAgain) {
    auto* level = Level(300, {}, 0, 0);
    ASSERT_EQ(PassiveIncomeLevelManager::Instance(), level);
    // The instance has to follow hiding and showing. A registration made just once, at creation,
    // would fail the last check, because the same object is shown again and not built anew.
    level->gameObject().SetActive(false);
    EXPECT_EQ(PassiveIncomeLevelManager::Instance(), nullptr) << "a hidden level answers nothing";
    level->gameObject().SetActive(true);
    EXPECT_EQ(PassiveIncomeLevelManager::Instance(), level);
}

TEST_F(PassiveIncomeTest, FirstRunHasTwoTimersAndTheFirstParksPeriodRunsAtOnce) {
    ASSERT_EQ(timers->Timers().size(), 2u);
    EXPECT_TRUE(timers->GetTimer(0).Started);
    EXPECT_NEAR(timers->GetTimeLeft(0), 1800.0, 1e-3);
    EXPECT_FALSE(timers->GetTimer(1).Started);
    EXPECT_EQ(timers->GetDueTimes()[1], "0") << "a timer never started is saved as 0";
    // Two full periods pass, so timer 1 would have finished too if an unstarted timer counted from
    // the start of the game.
    clock->Advance(3600);
    EXPECT_TRUE(timers->GetTimer(0).Finished.load());
    EXPECT_FALSE(timers->GetTimer(1).Finished.load()) << "a timer never started never finishes";
}

TEST_F(PassiveIncomeTest, APeriodFinishesOnTheTimerThreadAfterThirtyMinutes) {
    engine::LogCapture log;
    DateTime noted;
    // The handler writes to a local variable, so it is removed right after the one reset it is
    // meant to observe.
    auto token = PassiveIncomeTimerManager::OnNotificationSet().Add([&](DateTime due) { noted = due; });
    timers->ResetTimer(0);
    PassiveIncomeTimerManager::OnNotificationSet().Remove(token);
    EXPECT_EQ(noted, engine::WallClock::Now().AddSeconds(1800));
    EXPECT_DOUBLE_EQ(timers->GetTimeLeft(0), 1800.0);
    // One second short of the period and then exactly on it: 1799 s must not finish the timer,
    // 1800 s must. No Step is run in between, so finishing does not wait for a frame.
    clock->Advance(1799);
    EXPECT_FALSE(timers->GetTimer(0).Finished.load());
    clock->Advance(1);
    EXPECT_TRUE(timers->GetTimer(0).Finished.load());
    EXPECT_EQ(log.Count("Timer finished."), 1u);
    timers->ResetTimer(0);
    EXPECT_FALSE(timers->GetTimer(0).Finished.load()) << "collecting starts a fresh period";
}

TEST_F(PassiveIncomeTest, RestartResumesWithTheWallClockTimeLeft) {
    timers->ResetTimer(0);
    clock->Advance(600);
    // 600 s pass in play and 600 s away, which leaves 1800 - 1200 = 600 s. The saved value is a
    // due time, so the time away counts without any bookkeeping at quit.
    Restart(10 * 60);
    EXPECT_NEAR(timers->GetTimeLeft(0), 600.0, 1e-3);
    EXPECT_TRUE(timers->GetTimer(0).Started);
    clock->Advance(599);
    EXPECT_FALSE(timers->GetTimer(0).Finished.load());
    // Timer 1 was saved as "0", which after a restart is handled like a due time long past. On a
    // first run the same unstarted timer stays idle.
    EXPECT_TRUE(timers->GetTimer(1).Finished.load()) << "a timer never started finishes 1 s after the start";
    clock->Advance(1);
    EXPECT_TRUE(timers->GetTimer(0).Finished.load());
}

// A broken amounts record beside valid timers costs only the amounts: the
// timers resume with their wall-clock time left.
TEST_F(PassiveIncomeTest, ABrokenAmountsRecordLeavesTheTimersBesideIt) {
    timers->ResetTimer(0);
    clock->Advance(600);
    engine::nrbf::StringMap seed = timers->GetComponent<SaveableEntity>()->CaptureState();
    seed.Set("PassiveIncomeData", engine::nrbf::Value(int32_t{5}));
    world->SendApplicationQuit();
    world = std::make_unique<engine::World>();
    engine::LogCapture log;
    Boot(&seed);
    EXPECT_NEAR(timers->GetTimeLeft(0), 1200.0, 1e-3) << "the timer's record is restored";
    EXPECT_TRUE(timers->GetTimer(0).Started);
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"PassiveIncomeData\" record cannot be used"), std::string::npos) << errors[0];
}

TEST_F(PassiveIncomeTest, RestartLongAfterTheDueTimeFinishesOneSecondLaterAndPaysOnePeriod) {
    timers->ResetTimer(0);
    // The time away is 9000 s, five whole periods, and the due time is 7200 s in the past at the
    // start. The result is still a single Finished flag, so the missed periods do not add up.
    Restart(2 * 3600 + 1800);
    EXPECT_FALSE(timers->GetTimer(0).Finished.load());
    clock->Advance(1);
    EXPECT_TRUE(timers->GetTimer(0).Finished.load());
}

TEST_F(PassiveIncomeTest, AClockSetBackwardsNeverLeavesMoreThanAPeriod) {
    timers->ResetTimer(0);
    saves->Save();
    // The steps of Restart are written out here because Restart can only move the clock forward,
    // and the jump back has to fall between the two worlds.
    world->SendApplicationQuit();
    world = std::make_unique<engine::World>();
    // The saved due time is now 5 h 30 min ahead, or 19800 s. Without a cap at one period the
    // player would have to wait all of it.
    clock->Set(engine::WallClock::Now().AddHours(-5));
    Boot();
    EXPECT_LE(timers->GetTimeLeft(0), 1800.0);
    EXPECT_GT(timers->GetTimeLeft(0), 1799.0);

    // And while the game runs.
    clock->Set(engine::WallClock::Now().AddHours(-3));
    // The running manager gets a frame in which to notice the jump and cut the time left back to
    // 1800 s. Only then does the Advance below reach the end of the period.
    Step();
    EXPECT_LE(timers->GetTimeLeft(0), 1800.0);
    clock->Advance(1800);
    EXPECT_TRUE(timers->GetTimer(0).Finished.load());
}

TEST_F(PassiveIncomeTest, EveryLevelHasItsOwnTimerAndAnOldSaveIsExtended) {
    // Asking for index 4 is enough to grow the list to indices 0 to 4. A negative index cannot be
    // grown to and throws.
    timers->GetTimer(4);
    EXPECT_EQ(timers->Timers().size(), 5u);
    EXPECT_THROW(timers->GetTimer(-1), std::out_of_range);

    // A save with one timer (from before a second level earned income).
    world = std::make_unique<engine::World>();
    engine::nrbf::StringMap entity;
    PassiveIncomeTimerManager::SaveData old;
    // The seed is nested as in a save: the entity maps a component's name to its record, and the
    // record holds one due time 900 s ahead. After Boot this timer keeps its 900 s, and the added
    // second one is not started.
    old.timers = {engine::WallClock::Now().AddSeconds(900).ToBinaryText()};
    entity.Set("PassiveIncomeTimerManager", engine::nrbf::ToRecord(old));
    Boot(&entity);
    ASSERT_EQ(timers->Timers().size(), 2u);
    EXPECT_NEAR(timers->GetTimeLeft(0), 900.0, 1e-3);
    EXPECT_FALSE(timers->GetTimer(1).Started);
}

TEST_F(PassiveIncomeTest, NoElapseRunsAfterQuit) {
    timers->ResetTimer(0);
    timers->ResetTimer(1);
    world->SendApplicationQuit();
    // The capture starts after the quit, so it counts just what the 3600 s advance sets off. Both
    // timers were running and would have come due in that time.
    engine::LogCapture log;
    clock->Advance(3600);
    EXPECT_EQ(log.Count("Timer finished."), 0u);
    world.reset();  // the timers go with their manager; nothing touches them afterwards
    // No expectation follows: the test passes if this advance, past the due times of timers that
    // no longer exist, runs without touching freed memory.
    clock->Advance(3600);
}

TEST_F(PassiveIncomeTest, AmountsAndDueTimesRoundTripThroughTheSaveFile) {
    PlayerData::SetCurrentLevel(0);
    // With no enclosures the rate is 600 / 30 = 20, and 30 times that gives the 600 checked after
    // the restart.
    Level(600, {}, 0, 4);
    timers->ResetTimer(1);
    const std::string due = timers->GetDueTimes()[1];
    // The due time is written as a signed decimal number, so a set top bit shows up as a minus
    // sign.
    EXPECT_EQ(due.front(), '-') << "a local date value has bit 63 set";
    // No time passes here, so the due time must come back as the very same text and not merely
    // close to it.
    Restart(0);
    EXPECT_FLOAT_EQ(data->GetDataValue("0"), 600.0f);
    EXPECT_EQ(timers->GetDueTimes()[1], due);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(PassiveIncomeTest, ReferenceRuntimeReadsTheAmountsAndDueTimes) {
    if (!testsupport::MonoInstalled()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    PlayerData::SetCurrentLevel(0);
    Level(600, {}, 0, 4);
    clock->Set(DateTime::FromCivil(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc));
    timers->ResetTimer(0);
    const std::string due = timers->GetDueTimes()[0];
    saves->Save();
    // A separate program reads the file just saved, so an error made alike in this code's writer
    // and reader would still show. Its output has to match in full, including the order of the two
    // components and the "0" of the unstarted second timer.
    auto [code, out] = testsupport::DumpSaveWithMono(dir, dir / "save.txt");
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out,
              "passive-income PassiveIncomeData PassiveIncomeData+SaveData data=[0:600]\n"
              "passive-income PassiveIncomeTimerManager PassiveIncomeTimerManager+SaveData timers=[" + due + ";0]\n");
}

}  // namespace
}  // namespace game::test
