/*
 * Plays sounds and vibration pulses through the game's managers and checks what the fixture's
 * audio and haptics recorders received. Most tests build a SoundManager asleep, give it its clip
 * names and wake it, after which the static PlaySound calls reach it. The "SoundOn" and
 * "VibrationOn" preferences are the state shared between the settings panel and the code that
 * plays, so tests change them midway to see when they are read. Looped sounds need frames to be
 * stepped, while single sounds and pulses are recorded during the call.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "game/core/DinoSoundManager.h"
#include "game/core/Footstep.h"
#include "game/core/SettingsManager.h"
#include "game/core/SoundLibrary.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;

namespace {

// The content's demo sounds; the test clip "beat1s" is made to last exactly 1 s.
class SoundTest : public fixture::CoreTest {
protected:
    // The library is reached through static calls and may still hold the test clip from an earlier
    // test, so the clip is added only when it cannot be found.
    void SetUp() override {
        CoreTest::SetUp();
        SoundLibrary::SetFolder(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content" / "sounds");
        if (!SoundLibrary::Find("beat1s"))
            SoundLibrary::Add(std::make_shared<engine::AudioClip>("beat1s", "beat1s.wav", 1000, 1, 16, 1000));
    }
    // The names must be set before the object wakes, because waking is when the manager builds its
    // dictionary from them. Names assigned later would miss that.
    SoundManager* MakeManager(std::vector<std::string> names) {
        auto* o = engine::GameObject::Create("Sound");
        o->SetActive(false);
        auto* m = o->AddComponent<SoundManager>();
        m->soundsArray = std::move(names);
        o->SetActive(true);
        return m;
    }
    // Returns the start times of one clip in the order they were recorded, leaving out other kinds
    // of event and other clips.
    std::vector<double> PlayTimes(const std::string& clip) const {
        std::vector<double> times;
        for (auto& e : audio->Events())
            if (e.kind == engine::AudioEvent::Kind::Play && e.clip == clip) times.push_back(e.time);
        return times;
    }
};

// Any name that the content folder lacks is reported by itself, as EXPECT lets the loop go on.
TEST_F(SoundTest, EveryClipNameTheGameUsesExists) {
    for (const char* name : {"attack", "money_1", "money_2", "money_3", "tile_purchase", "buy_enclosure",
                             "enclosure_upgrade", "dino_jump_1", "dino_jump_2", "tame", "button", "player_upgrade",
                             "player_step_1", "player_step_2", "player_step_3", "spawn_brachiosaurus",
                             "spawn_stegosaurus_and_triceratops", "spawn_trex", "spawn_velociraptor"})
        EXPECT_NE(SoundLibrary::Find(name), nullptr) << name;
}

TEST_F(SoundTest, PlaysRegisteredNamesAndLogsUnknownOnesEvenWhenMuted) {
    MakeManager({"attack", "tame"});
    engine::LogCapture log;
    SoundManager::PlaySound("attack");
    // A float second argument is a volume, while an int is a number of plays. The literal's type
    // picks the overload, so 3 and 1.0f in the muted half below take different paths.
    SoundManager::PlaySound("tame", 0.5f);
    SoundManager::PlaySound("nothing");
    EXPECT_EQ(audio->PlayedClips(), (std::vector<std::string>{"attack", "tame"}));
    EXPECT_FLOAT_EQ(audio->Events().back().volume, 0.5f);
    EXPECT_TRUE(log.ContainsError("there is no sound called: 'nothing'"));

    engine::Preferences::SetInt("SoundOn", 0);
    log.Clear();
    // Clears the two plays from the first half, so that an empty list means nothing was played
    // while muted.
    audio->ClearEvents();
    SoundManager::PlaySound("attack");
    SoundManager::PlaySound("attack", 3);
    SoundManager::PlaySound("attack", 1.0f);
    EXPECT_TRUE(audio->Events().empty());
    EXPECT_TRUE(log.Lines().empty()) << "muted, a known name logs nothing";
    // The name is looked up even when sound is off, so a misspelt name shows up in the log for a
    // muted player too.
    SoundManager::PlaySound("nothing");
    EXPECT_TRUE(log.ContainsError("there is no sound called: 'nothing'"));
}

TEST_F(SoundTest, LoopsAreSpacedByTheClipLengthTimesOnePointOne) {
    MakeManager({"beat1s"});
    SoundManager::PlaySound("beat1s", 3);
    // Each wait ends on the first frame at or after it is due, so a start may be a frame late.
    Step(600, 0.005f);
    // The 600 frames of 0.005 s cover 3 s, enough for starts due at 0, 1.1 and 2.2 s: a 1 s clip
    // times 1.1 for each gap.
    auto times = PlayTimes("beat1s");
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.0, 1e-6);
    EXPECT_NEAR(times[1], 1.1, 0.011);
    // A late second start can push the third back too. Two late frames make 0.010 s, which still
    // fits the tolerance of 0.011.
    EXPECT_NEAR(times[2], 2.2, 0.011);
}

TEST_F(SoundTest, LoopsCheckTheSettingOnceAtTheCall) {
    MakeManager({"beat1s"});
    SoundManager::PlaySound("beat1s", 2);
    // Muted after the call but before the second play, due at 1.1 s. The 1.5 s stepped below pass
    // that point, and the play still happens because the setting was read at the call.
    engine::Preferences::SetInt("SoundOn", 0);
    Step(150, 0.01f);
    EXPECT_EQ(PlayTimes("beat1s").size(), 2u);
}

TEST_F(SoundTest, StopAllSoundsStopsTheManagersSource) {
    auto* m = MakeManager({"beat1s"});
    SoundManager::PlaySound("beat1s");
    EXPECT_TRUE(m->source->isPlaying());
    SoundManager::StopAllSounds();
    // The source stops within the call itself, as no frame is stepped in between.
    EXPECT_FALSE(m->source->isPlaying());
}

TEST_F(SoundTest, ARepeatedNameStopsTheDictionaryThere) {
    engine::LogCapture log;
    // Building stops at the second "attack", so "attack" and "tame" are kept and "button",
    // although its name is unique, is never reached.
    auto* m = MakeManager({"attack", "tame", "attack", "button"});
    EXPECT_EQ(m->soundsDictionary.Size(), 2u);
    EXPECT_TRUE(log.ContainsError("An item with the same key has already been added. Key: attack"));
    SoundManager::PlaySound("button");
    EXPECT_TRUE(log.ContainsError("there is no sound called: 'button'"));
}

// Unlike SoundManager, this component says nothing about a name missing from its own clip list. It
// reads the sound setting at each call.
TEST_F(SoundTest, DinoSoundsIgnoreUnknownNamesAndFollowTheSetting) {
    auto* o = engine::GameObject::Create("Spawner");
    o->SetActive(false);
    auto* dino = o->AddComponent<DinoSoundManager>();
    dino->clips = {"spawn_trex"};
    o->SetActive(true);
    engine::LogCapture log;
    dino->PlaySound("spawn_velociraptor");
    dino->PlaySound("spawn_trex");
    EXPECT_EQ(audio->PlayedClips(), (std::vector<std::string>{"spawn_trex"}));
    EXPECT_TRUE(log.Lines().empty());
    engine::Preferences::SetInt("SoundOn", 0);
    dino->PlaySound("spawn_trex");
    // Still the one play from before the mute.
    EXPECT_EQ(audio->PlayedClips().size(), 1u);
}

TEST_F(SoundTest, FootstepsPlayOneOfThreeStepSounds) {
    MakeManager({"player_step_1", "player_step_2", "player_step_3"});
    auto* feet = engine::GameObject::Create("Keeper")->AddComponent<Footstep>();
    // The step sound is picked at random, and a fixed seed makes the sequence the same in every
    // run.
    engine::Random::InitState(3);
    // Even turns go through the animation event by name and odd turns call the method directly, so
    // both ways in are covered, 30 times each.
    for (int i = 0; i < 60; ++i) (i % 2 ? feet->PlayLeft() : feet->OnAnimationEvent("PlayRight"));
    auto played = audio->PlayedClips();
    ASSERT_EQ(played.size(), 60u);
    std::set<std::string> kinds(played.begin(), played.end());
    EXPECT_EQ(kinds, (std::set<std::string>{"player_step_1", "player_step_2", "player_step_3"}));
}

// The first pop gives 30 and the first peek 60. Nothing is added with the setting at 0, nor at 2,
// which counts as off just as it does on the settings panel.
TEST_F(SoundTest, PulsesAreSkippedWhileVibrationIsOff) {
    Vibration::VibratePop();
    Vibration::VibratePeek();
    engine::Preferences::SetInt("VibrationOn", 0);
    Vibration::VibratePop();
    Vibration::VibratePeek();
    engine::Preferences::SetInt("VibrationOn", 2);
    Vibration::VibratePeek();
    EXPECT_EQ(haptics->Pulses(), (std::vector<int>{30, 60}));
}

// The panel has icons but no buttons here, so the toggles are called directly and waking must cope
// without buttons.
TEST_F(SoundTest, SettingsToggleSoundAndVibration) {
    auto* panel = engine::GameObject::Create("Settings");
    panel->SetActive(false);
    auto* settings = panel->AddComponent<SettingsManager>();
    settings->onSprite = "icon_on";
    settings->offSprite = "icon_off";
    settings->soundIcon = engine::GameObject::Create("SoundIcon")->AddComponent<engine::Image>();
    settings->vibrateIcon = engine::GameObject::Create("VibrateIcon")->AddComponent<engine::Image>();
    panel->SetActive(true);
    // Written after the panel woke but before its first frame, so the "off" icon below shows that
    // the setting is read on that frame and not on waking.
    engine::Preferences::SetInt("SoundOn", 2);
    Step();
    EXPECT_EQ(settings->soundIcon->sprite, "icon_off");
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(settings->vibrateIcon->sprite, "icon_on");
    // A stored 2 counts as off, so the toggle writes 1 rather than 0. The two calls further down
    // go from 1 to 0 and back to 1.
    settings->ChangeSoundOptions();
    EXPECT_EQ(engine::Preferences::GetInt("SoundOn"), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    settings->ChangeSoundOptions();
    settings->ChangeSoundOptions();
    EXPECT_EQ(engine::Preferences::GetInt("SoundOn"), 1);
    EXPECT_EQ(settings->soundIcon->sprite, "icon_on");
    // The vibration key was never stored and counts as on, so its first toggle writes 0.
    settings->ChangeVibrateOptions();
    EXPECT_EQ(engine::Preferences::GetInt("VibrationOn"), 0);
    EXPECT_EQ(settings->vibrateIcon->sprite, "icon_off");
}

}  // namespace
