/*
 * Prepares an isolated game environment for each test and offers small saveable components for
 * save tests. SetUp replaces the static platform services with in-memory or recording ones and
 * creates the world last; TearDown destroys the world first and then puts the services back. A
 * derived fixture that overrides these should call the base SetUp first and the base TearDown
 * last. The saveable components turn their record into a serialized value and back through the
 * record codec.
 */
#pragma once
// A headless world with in-memory preferences, a private data folder and
// recording analytics, haptics and audio, for the game frame's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingAnalyticsBackend.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/Device.h"
#include "game/core/ISaveable.h"

namespace fixture {

namespace fs = std::filesystem;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterized tests contain slashes, which would otherwise create nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::path(SAURPARK_BINARY_DIR) / "game-core-tests" / (name + "-" + std::to_string(getpid()));
        // Clears what an earlier run that ended before TearDown may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::DataFolder::Set(dir);
        engine::Preferences::UseMemory();
        engine::Analytics::Reset();
        analytics = std::make_shared<engine::RecordingAnalyticsBackend>();
        engine::Analytics::SetBackend(analytics);
        haptics = std::make_shared<engine::RecordingHaptics>();
        engine::Haptics::SetBackend(haptics);
        audio = &engine::AudioSystem::UseRecordingBackend();
        engine::AudioSystem::SetListenerVolume(1.0f);
        game::Device::Reset();
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // Components are destroyed here while the recording services are still installed, so
        // anything they do on destruction stays within the test.
        world.reset();
        engine::Haptics::SetBackend(nullptr);
        engine::Analytics::Reset();
        engine::AudioSystem::Reset();
        engine::Preferences::UseMemory();
        engine::DataFolder::Set({});
        fs::remove_all(dir);
    }
    // Frames of dt game seconds (audio time moves with the world's frames).
    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) world->Step(dt);
    }

    fs::path dir;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::RecordingAnalyticsBackend> analytics;
    std::shared_ptr<engine::RecordingHaptics> haptics;
    // Not owned: it points at the backend held by the audio system and must not be used after
    // TearDown resets that system.
    engine::RecordingAudioBackend* audio = nullptr;
};

// A saveable component holding one record.
template <class Record> class RecordComponent : public engine::Component, public game::ISaveable {
public:
    using SaveData = Record;
    Record data;
    // Counts calls to RestoreState, so a test can tell a restore that brought equal values from no
    // restore at all.
    int restores = 0;
    engine::nrbf::Value CaptureState() override { return engine::nrbf::ToRecord(data); }
    void RestoreState(const engine::nrbf::Value& state) override {
        data = engine::nrbf::FromRecord<Record>(state);
        ++restores;
    }
};

// Saveable components shaped like two of the game's own, under their class names.
struct TileRecord {
    static constexpr std::string_view kNrbfType = "TilePurchase+SaveData";
    bool isPurchased = false;
    int32_t currentCost = 0;
    // Passes every member by reference together with its stored name, so one list can serve both
    // for capturing and for restoring.
    template <class F> void Fields(F& f) {
        f("isPurchased", isPurchased);
        f("currentCost", currentCost);
    }
};
class TilePurchase : public RecordComponent<TileRecord> {};

struct EnclosureRecord {
    static constexpr std::string_view kNrbfType = "Enclosure+SaveData";
    int32_t coinAmount = 0;
    int32_t catchedDinosaurCount = 0;
    int32_t level = 0;
    template <class F> void Fields(F& f) {
        f("coinAmount", coinAmount);
        f("catchedDinosaurCount", catchedDinosaurCount);
        f("level", level);
    }
};
class Enclosure : public RecordComponent<EnclosureRecord> {};

}  // namespace fixture
