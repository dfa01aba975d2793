/*
 * Plays sounds through a back end that records requests and keeps time without needing a device. A
 * source passes its clip and volume to the shared AudioSystem, and the recorder notes each play
 * and counts what is still sounding as the world advances. The back end and the listener volume
 * are global, so the fixture sets them up before each test and resets them after it. Sounds are
 * tracked by source id, which lets one source stop without silencing another.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// At a rate of 1000 one frame is one millisecond, so 0.5 s becomes 500 frames. The clip is made
// from its description alone, and no file is opened.
AudioClipPtr Clip(const std::string& name, double seconds) {
    return std::make_shared<const AudioClip>(name, name + ".wav", 1000, 1, 16, static_cast<int64_t>(seconds * 1000));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : recorder(AudioSystem::UseRecordingBackend()) {
        // The volume is global and could carry over from elsewhere. Events are cleared next, so
        // that tests see only what they cause themselves.
        AudioListener::SetVolume(1.0f);
        recorder.ClearEvents();
        source = GameObject::Create("SoundManager")->AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override { AudioSystem::Reset(); }

    // Sounds end as world time passes, in steps of 0.05 s, so the checks are made between expected
    // end times and not right on them.
    void Advance(double seconds) { world.Run(seconds, 0.05f); }

    World world;
    // Refers to the back end held by AudioSystem, so it should not be used once a test has
    // replaced or reset that back end.
    RecordingAudioBackend& recorder;
    AudioSource* source = nullptr;
    AudioClipPtr second = Clip("tame", 1.0);
    AudioClipPtr half = Clip("money_1", 0.5);
};

// The first sound runs from 0 to 1.0 s and the two short ones from 0.25 to 0.75 s. Playing the
// same clip twice gives two separate sounds.
TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsAfterItsLength) {
    source->PlayOneShot(second);
    Advance(0.25);
    source->PlayOneShot(half);
    source->PlayOneShot(half);
    EXPECT_EQ(source->PlayingCount(), 3);
    Advance(0.4);  // 0.65 s: all three still going
    EXPECT_EQ(source->PlayingCount(), 3);
    Advance(0.2);  // 0.85 s: the two halves (ended at 0.75) are over
    EXPECT_EQ(source->PlayingCount(), 1);
    Advance(0.2);  // 1.05 s
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recorder.PlayedClips(), (std::vector<std::string>{"tame", "money_1", "money_1"}));
}

TEST_F(AudioSourceTest, StopEndsEveryoneOfThisSourceOnly) {
    auto* other = GameObject::Create("Dino")->AddComponent<AudioSource>();
    ASSERT_NE(other->SourceId(), source->SourceId());
    source->PlayOneShot(second);
    source->PlayOneShot(half);
    other->PlayOneShot(second);
    source->Stop();
    EXPECT_EQ(source->PlayingCount(), 0);
    EXPECT_EQ(other->PlayingCount(), 1);
    source->PlayOneShot(half);  // stopping does not block later sounds
    EXPECT_EQ(source->PlayingCount(), 1);
    // Called on the back end, this silences all sources, including the one that Stop left alone.
    AudioSystem::Backend().StopAll();
    EXPECT_EQ(recorder.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, VolumeIsSourceTimesScaleClampedThenTheListener) {
    struct Case {
        float sourceVolume, scale, listener, requested, heard;
    };
    // The source volume times the scale is clamped to 0..1 before the listener is applied: 1 times
    // 3 is requested as 1, and 1 times -1 as 0. The listener changes only what is heard, so 0.8
    // with a listener at 0.5 is still requested as 0.8 and heard as 0.4.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 0.5f, 1.0f, 0.25f, 0.25f}, {1.0f, 3.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, -1.0f, 1.0f, 0.0f, 0.0f}, {0.8f, 1.0f, 0.5f, 0.8f, 0.4f},   {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        source->volume = c.sourceVolume;
        AudioListener::SetVolume(c.listener);
        source->PlayOneShot(half, c.scale);
        // Read straight after the call, so the newest event belongs to this case.
        const AudioEvent& played = recorder.Events().back();
        ASSERT_EQ(played.kind, AudioEvent::Kind::Play);
        EXPECT_FLOAT_EQ(played.volume, c.requested);
        EXPECT_FLOAT_EQ(played.EffectiveVolume(), c.heard);
    }
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndOutlivesTheBackEnd) {
    AudioListener::SetVolume(1.5f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_FLOAT_EQ(recorder.ListenerVolume(), 0.0f);
    RecordingAudioBackend& fresh = AudioSystem::UseRecordingBackend();
    EXPECT_FLOAT_EQ(fresh.ListenerVolume(), 0.0f);  // sound stays off across a change of back end
    // Replacing the back end keeps the listener volume, but Reset puts it back to full.
    AudioSystem::Reset();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_EQ(AudioSystem::Backend().Name(), "recording");  // nothing opens a device unless asked
}

TEST_F(AudioSourceTest, ADisabledOrDestroyedSourceIsSilent) {
    source->PlayOneShot(second);
    source->SetEnabled(false);
    EXPECT_EQ(source->PlayingCount(), 0);
    LogCapture log;
    source->PlayOneShot(second);
    // Still 1, because the history keeps the first sound and the refused one was never passed on.
    EXPECT_EQ(recorder.PlayedClips().size(), 1u);
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));

    source->SetEnabled(true);
    source->PlayOneShot(second);
    EXPECT_EQ(source->PlayingCount(), 1);
    source->gameObject().SetActive(false);
    EXPECT_EQ(source->PlayingCount(), 0);

    source->gameObject().SetActive(true);
    source->PlayOneShot(second);
    // The id is saved now because the source must not be touched after its object is destroyed.
    const int id = source->SourceId();
    Destroy(&source->gameObject());
    // A frame passes before the count, which leaves room for the destruction to be carried out.
    Advance(0.05);
    EXPECT_EQ(recorder.PlayingCount(id), 0);
}

TEST_F(AudioSourceTest, ANullClipWarnsAndPlaysNothing) {
    LogCapture log;
    source->PlayOneShot(AudioClipPtr{});
    EXPECT_TRUE(log.Contains("PlayOneShot was called with a null clip"));
    EXPECT_TRUE(recorder.PlayedClips().empty());
}

// Copying carries over settings such as the volume but not the source id. With a shared id,
// stopping or counting one source would affect the other as well.
TEST_F(AudioSourceTest, ACopiedTemplateIsASourceOfItsOwn) {
    auto prefab = GameObject::CreateTemplate("Dino");
    auto* original = prefab->AddComponent<AudioSource>();
    original->volume = 0.3f;
    GameObject* copy = Instantiate(*prefab);
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->SourceId(), original->SourceId());
    EXPECT_FLOAT_EQ(copied->volume, 0.3f);
    copied->PlayOneShot(half);
    EXPECT_EQ(copied->PlayingCount(), 1);
    EXPECT_EQ(source->PlayingCount(), 0);
}

// The history and the list of playing sounds are separate: five plays with a limit of 3 leave
// three events but five sounds.
TEST(RecordingAudioBackend, KeepsABoundedHistory) {
    RecordingAudioBackend recorder;
    recorder.SetHistoryLimit(3);
    const AudioClip clip("button", "button.wav", 1000, 1, 16, 70);
    for (int i = 0; i < 5; ++i) recorder.Play(1, clip, 1.0f);
    EXPECT_EQ(recorder.Events().size(), 3u);
    EXPECT_EQ(recorder.PlayingCount(1), 5);  // the history limit never drops a playing sound
    // The clip has 70 frames at 1000 per second, so 0.07 s is exactly its length, and a sound that
    // reaches its end counts as over.
    recorder.Update(0.07);
    EXPECT_EQ(recorder.PlayingCount(), 0);
    // A limit of 0 turns the history off and also removes the events already kept.
    recorder.SetHistoryLimit(0);
    recorder.Play(1, clip, 1.0f);
    EXPECT_TRUE(recorder.Events().empty());
}

}  // namespace
}  // namespace engine
