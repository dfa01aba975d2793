/*
 * Checks the stored player settings, the composed preference keys and the event bus. The
 * PlayerData tests run on the CoreTest fixture, which gives each one fresh in-memory preferences,
 * and they read raw keys to pin down what is really stored. The bus tests use plain TEST and
 * create their own BusSystem, because the current bus is static state that follows the lifetime of
 * the objects.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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

TEST(PreferenceKeysTest, ComposedKeys) {
    EXPECT_EQ(PreferenceKeys::SpecialTutorialStep(4), "SPECIAL_TUTORIAL_STEP_4");
    EXPECT_EQ(PreferenceKeys::FeederUpgradeOpen(2), "2_FEEDER_UPGRADE_OPEN");
    EXPECT_EQ(PreferenceKeys::OpeningCinematic(0), "0_OpeningCinematic");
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
