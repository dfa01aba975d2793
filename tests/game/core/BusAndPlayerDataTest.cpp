#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;

namespace {

// Counts flushes, so a test can tell that a write reached the disk at once.
class CountingStore : public engine::PreferenceStore {
public:
    int flushes = 0;

protected:
    bool Flush(const Changes&) override {
        ++flushes;
        return true;
    }
};

class PlayerDataTest : public fixture::CoreTest {};

TEST_F(PlayerDataTest, FreshInstallDefaults) {
    EXPECT_EQ(PlayerData::Cash(), 0);
    EXPECT_EQ(PlayerData::CurrentLevel(), 0);
    EXPECT_TRUE(PlayerData::SoundOn());
    EXPECT_TRUE(PlayerData::VibrationOn());
}

// Only a stored 1 counts as on; 2 and -1 read as off just like 0, so the setting is not a plain
// nonzero test.
TEST_F(PlayerDataTest, OnlyExactlyOneIsOn) {
    struct Case {
        int stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto c : cases) {
        engine::Preferences::SetInt("SoundOn", c.stored);
        engine::Preferences::SetInt("VibrationOn", c.stored);
        EXPECT_EQ(PlayerData::SoundOn(), c.on) << c.stored;
        EXPECT_EQ(PlayerData::VibrationOn(), c.on) << c.stored;
    }
    // A stored 2 reads as off, so toggling it stores 1.
    engine::Preferences::SetInt("SoundOn", 2);
    // SoundOn reads the stored 2 as false, the negation gives true, and the setter writes 1.
    // Toggling therefore also brings an odd value back to a normal one.
    PlayerData::SetSoundOn(!PlayerData::SoundOn());
    EXPECT_EQ(engine::Preferences::GetInt("SoundOn"), 1);
}

// Negative cash and a negative level are used on purpose: they must come back from the store
// unchanged, without clamping.
TEST_F(PlayerDataTest, EveryWriteIsFlushedAtOnceAndReadsAreNotCached) {
    auto store = std::make_shared<CountingStore>();
    engine::Preferences::SetStore(store);
    PlayerData::SetCash(-5);
    PlayerData::SetCurrentLevel(-1);
    PlayerData::SetSoundOn(false);
    PlayerData::SetVibrationOn(false);
    // Four setters were called, so four flushes means one per write, with none delayed or merged.
    EXPECT_EQ(store->flushes, 4);
    EXPECT_EQ(store->GetInt("Cash"), -5);
    EXPECT_EQ(store->GetInt("CurrentLevel"), -1);
    EXPECT_EQ(store->GetInt("SoundOn"), 0);
    EXPECT_EQ(store->GetInt("VibrationOn"), 0);
    // This goes past PlayerData straight to the store. A cached cash value would still give -5
    // below instead of 77.
    store->SetInt("Cash", 77);  // someone else writes the store
    EXPECT_EQ(PlayerData::Cash(), 77);
}

// A cash stored as something else than a 32-bit integer (edited by hand, or
// by another build) is never read as 0 in silence and overwritten at the
// first earning: it becomes the nearest whole balance, the value found is
// kept aside, and a line says both.
TEST_F(PlayerDataTest, ACashOfAnotherKindIsKeptAsideAndBecomesTheNearestBalance) {
    struct Case {
        const char* what;
        engine::PreferenceStore::Value stored;
        int32_t balance;
        const char* kept;
    } cases[] = {
        {"a float", 1234.75f, 1234, "the float 1234.75"},
        {"a whole number as text", std::string("1500"), 1500, "the text \"1500\""},
        {"a decimal number as text", std::string(" 99.9 "), 99, "the text \" 99.9 \""},
        {"a text that is no number", std::string("lots"), 0, "the text \"lots\""},
        {"a float beyond 32 bits", 1.0e12f, std::numeric_limits<int32_t>::max(), "the float 1000000000000"},
        {"a negative float beyond 32 bits", -1.0e12f, std::numeric_limits<int32_t>::min(), "the float -1000000000000"},
        {"a NaN", std::numeric_limits<float>::quiet_NaN(), 0, "the float nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Preferences::UseMemory();
        auto store = engine::Preferences::Store();
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) store->SetInt("Cash", v);
            else if constexpr (std::is_same_v<T, float>) store->SetFloat("Cash", v);
            else store->SetString("Cash", v);
        }, c.stored);
        engine::LogCapture log;
        EXPECT_EQ(PlayerData::Cash(), c.balance);
        EXPECT_EQ(store->GetInt("Cash", -7), c.balance) << "stored back as a whole number";
        EXPECT_EQ(store->GetString("Cash.unreadable"), c.kept);
        auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"Cash\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("\"Cash.unreadable\""), std::string::npos) << errors[0];
        EXPECT_EQ(PlayerData::Cash(), c.balance) << "read again without a second line";
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    }
    // A second damaged value does not overwrite the first one kept.
    engine::Preferences::UseMemory();
    engine::Preferences::SetString("Cash.unreadable", "the float 5");
    engine::Preferences::SetString("Cash", "12");
    EXPECT_EQ(PlayerData::Cash(), 12);
    EXPECT_EQ(engine::Preferences::GetString("Cash.unreadable"), "the float 5");
    EXPECT_EQ(engine::Preferences::GetString("Cash.unreadable.2"), "the text \"12\"");
}

// A 64-bit number in the file's int row cannot be read as the store's int:
// before, the row was skipped with a line about the file and the balance
// read 0; now it becomes the nearest balance and stays in the file aside.
TEST_F(PlayerDataTest, ACashBeyondThirtyTwoBitsInTheFileIsHeldAtTheLimitAndKept) {
    const std::filesystem::path file = dir / "preferences.sqlite";
    engine::Preferences::Open(file);
    engine::Preferences::SetInt("SoundOn", 1);
    engine::Preferences::Save();
    engine::Preferences::UseMemory();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO preferences (key, type, value) VALUES ('Cash', 'int', 5000000000)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    engine::LogCapture log;
    engine::Preferences::Open(file);
    EXPECT_EQ(PlayerData::Cash(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(engine::Preferences::GetString("Cash.unreadable"), "the int 5000000000");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u) << "the file's skipped row and the balance";
    engine::Preferences::UseMemory();
    engine::Preferences::Open(file);
    EXPECT_EQ(engine::Preferences::GetInt("Cash"), std::numeric_limits<int32_t>::max()) << "written back";
    EXPECT_EQ(engine::Preferences::GetString("Cash.unreadable"), "the int 5000000000") << "kept in the file";
    engine::Preferences::UseMemory();
}

TEST(PlayerDataLimits, SumsOfCashAreHeldAtTheThirtyTwoBitLimits) {
    struct Case {
        int64_t sum;
        int32_t held;
    } cases[] = {{0, 0},
                 {int64_t{2147483647} + 500, 2147483647},
                 {int64_t{-2147483648} - 1, -2147483647 - 1},
                 {-5, -5}};
    for (const Case& c : cases) EXPECT_EQ(PlayerData::Saturated(c.sum), c.held) << c.sum;
}

TEST(PreferenceKeysTest, ComposedKeys) {
    EXPECT_EQ(PreferenceKeys::SpecialTutorialStep(4), "SPECIAL_TUTORIAL_STEP_4");
    EXPECT_EQ(PreferenceKeys::FeederUpgradeOpen(2), "2_FEEDER_UPGRADE_OPEN");
    EXPECT_EQ(PreferenceKeys::OpeningCinematic(0), "0_OpeningCinematic");
    EXPECT_EQ(PreferenceKeys::LevelUpBonusOwed("3f9a1c2e"), "3f9a1c2e_levelUpBonusOwed");
    EXPECT_EQ(PreferenceKeys::PositionSaved(1), "Level1_isPositionSaved");
    EXPECT_EQ(PreferenceKeys::RidingDinoIndex(3), "3_ridingDinoIndex");
    EXPECT_EQ(PreferenceKeys::PathUnlocked(2, "Tile", ""), "2_Tile_");
    EXPECT_EQ(PreferenceKeys::Discovered("Level0", "Landmarks", "Meteor", "Spot"),
              "Level0_Landmarks_Meteor_Spot_discovered");
    EXPECT_STREQ(Constants::FirstTimeOpening, "FIRST_TIME_OPENING");
    EXPECT_STREQ(Constants::IsFirstVisitorLeaved, "TUTORIAL_VISITOR_LEAVED");
}

// The index is written under level 0's key only. Level 1 has no entry, so the read falls back to
// the default of 3, which also shows that the keys are separate per level.
TEST_F(PlayerDataTest, RidingDinoIndexOfAnUntouchedLevelIsTheVelociraptor) {
    engine::Preferences::SetInt(PreferenceKeys::RidingDinoIndex(0), 1);
    EXPECT_EQ(engine::Preferences::GetInt(PreferenceKeys::RidingDinoIndex(1), PreferenceKeys::RidingDinoIndexDefault), 3);
}

// The first check needs a process in which no earlier test has left a bus alive.
TEST(BusSystemTest, NewestBusIsTheBusAndADestroyedOneStopsBeingIt) {
    EXPECT_EQ(BusSystem::Bus(), nullptr);
    {
        BusSystem first;
        EXPECT_EQ(BusSystem::Bus(), &first);
        {
            BusSystem second;
            EXPECT_EQ(BusSystem::Bus(), &second);
        }
        // The first bus is still alive here, yet it does not become current again: destroying the
        // newest bus leaves none until another is constructed.
        EXPECT_EQ(BusSystem::Bus(), nullptr);
    }
    EXPECT_EQ(BusSystem::Bus(), nullptr);
}

TEST(BusSystemTest, EventsRunInOrderAndEmptyEventsDoNothing) {
    BusSystem bus;
    // There is nothing to assert for these calls; the test passes this part if they return
    // normally with no handler added.
    bus.CallNewLevelStart();  // no handlers: nothing
    bus.CallLevelDone(true);
    bus.CallAddCash(3);
    bus.CallSoundPlay("attack");
    bus.ChangeZoomOffset(PlayerCameraState::LargeMount);

    std::vector<std::string> log;
    // The handler reads fromWorldMap while it runs, so the flag must be set before handlers are
    // called. The second load passes false and must clear it again, which is why the log has a2w
    // but then a0.
    bus.OnNewLevelLoad.Add([&](int level) { log.push_back("a" + std::to_string(level) + (bus.fromWorldMap ? "w" : "")); });
    bus.OnNewLevelLoad.Add([&](int level) { log.push_back("b" + std::to_string(level)); });
    bus.CallNewLevelLoad(2, true);
    bus.CallNewLevelLoad(0, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a2w", "b2", "a0", "b0"}));
}

TEST(BusSystemTest, ZoomHandlersCanBeAddedAndRemovedFromManyThreads) {
    BusSystem bus;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // Each thread removes only the handler it has just added, using its own token,
                // while the other threads change the same list.
                auto token = bus.OnChangeZoomOffset.Add([&](PlayerCameraState) { ++calls; });
                bus.OnChangeZoomOffset.Remove(token);
            }
            // One handler per thread is left in place, so the count after joining must be 4.
            bus.OnChangeZoomOffset.Add([&](PlayerCameraState s) { calls += static_cast<int>(s); });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(bus.OnChangeZoomOffset.Count(), 4u);
    bus.ChangeZoomOffset(PlayerCameraState::LargeMount);
    // The four remaining handlers each add the numeric value of LargeMount, which is 2, giving 4 x
    // 2 = 8. A leftover temporary handler would add 1 more.
    EXPECT_EQ(calls.load(), 8);
}

}  // namespace
