// The desktop back end on SDL's dummy driver: real mixing, no device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "../AudioTestFiles.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before a test creates a back end, because SDL reads the driver's name when it starts
        // audio. The 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Loaded once and shared by the suite's tests, which only read it.
        library = new AudioClipLibrary;
        library->LoadFolder(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content" / "sounds");
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    const AudioClip& Long() const { return *library->Find("spawn_trex"); }  // 1.3 s: outlasts each test

    static AudioClipLibrary* library;
};
AudioClipLibrary* SdlMixerAudioBackendTest::library = nullptr;

TEST_F(SdlMixerAudioBackendTest, OneShotsOverlapAndStopPerSource) {
    SdlMixerAudioBackend backend;
    EXPECT_TRUE(backend.Play(1, Long(), 1.0f));
    EXPECT_TRUE(backend.Play(1, *library->Find("spawn_brachiosaurus"), 0.5f));
    EXPECT_TRUE(backend.Play(2, Long(), 1.0f));
    // Source 1 plays two clips at the same time: the second Play neither replaced nor stopped the
    // first.
    EXPECT_EQ(backend.PlayingCount(1), 2);
    EXPECT_EQ(backend.PlayingCount(2), 1);
    backend.Stop(1);
    EXPECT_EQ(backend.PlayingCount(1), 0);
    EXPECT_EQ(backend.PlayingCount(2), 1);
    backend.StopAll();
    EXPECT_EQ(backend.PlayingCount(2), 0);
}

TEST_F(SdlMixerAudioBackendTest, ListenerVolumeIsTheMixersMasterVolume) {
    SdlMixerAudioBackend backend;
    EXPECT_FLOAT_EQ(backend.ListenerVolume(), 1.0f);
    backend.SetListenerVolume(0.5f);
    // The mixer holds volume as a whole number from 0 to 128, so 0.5 reads back exactly as 64
    // steps.
    EXPECT_FLOAT_EQ(backend.ListenerVolume(), 64.0f / 128.0f);
    backend.SetListenerVolume(0.0f);
    EXPECT_FLOAT_EQ(backend.ListenerVolume(), 0.0f);
}

TEST_F(SdlMixerAudioBackendTest, MoreSoundsThanChannelsGrowTheMixerUpToItsLimit) {
    SdlMixerAudioBackend::Settings settings;
    settings.mixerChannels = 2;
    settings.maxMixerChannels = 5;
    SdlMixerAudioBackend backend(settings);
    // Two channels exist at the start, so the third to fifth sounds need the mixer to grow. The
    // sixth, below, meets the limit of 5.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(backend.Play(7, Long(), 1.0f)) << i;
    EXPECT_EQ(backend.PlayingCount(7), 5);
    LogCapture log;
    EXPECT_FALSE(backend.Play(7, Long(), 1.0f));
    EXPECT_TRUE(log.Contains("too many sounds at once; 'spawn_trex' was dropped"));
}

TEST_F(SdlMixerAudioBackendTest, AnUndecodableFileIsLoggedOnceNamingIt) {
    test::TempFolder dir;
    const auto path = dir.Path() / "broken.wav";
    std::ofstream(path) << "not audio";
    // The clip is made by hand with ordinary format numbers that the file's text does not bear
    // out, so the failure shows up in Play.
    const AudioClip clip("broken", path, 22050, 1, 16, 100);
    SdlMixerAudioBackend backend;
    LogCapture log;
    EXPECT_FALSE(backend.Play(1, clip, 1.0f));
    EXPECT_FALSE(backend.Play(1, clip, 1.0f));
    const auto errors = log.Texts(LogLevel::Error);
    // Both calls return false, but the second adds no further error.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so the message has to begin with the
    // path.
    EXPECT_EQ(errors[0].rfind(path.string() + ": cannot decode the sound", 0), 0u) << errors[0];
}

}  // namespace
}  // namespace engine
