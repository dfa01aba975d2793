// The settings panel's toggles on real buttons and icons, and the version
// label on a real text.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Device.h"
#include "game/core/SettingsManager.h"
#include "game/core/VersionLabel.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;

namespace {

// Builds the panel's buttons and icons outside the panel itself. That lets the tests destroy the
// panel or a button on its own and see how the other side copes.
class SettingsPanelTest : public fixture::CoreTest {
protected:
    // A panel with both buttons and icons, built asleep so its references are
    // in place when it wakes, as content builds it.
    void MakePanel() {
        panel = engine::GameObject::Create("Settings");
        panel->SetActive(false);
        settings = panel->AddComponent<SettingsManager>();
        settings->onSprite = "on";
        settings->offSprite = "off";
        // Each button is a root object with its icon as a child. Destroying the panel leaves the
        // buttons alive, while destroying a button takes its icon with it. The icon starts as
        // "authored", a value neither setting produces, so any change is visible.
        auto makeButton = [&](const char* name, engine::Image*& icon) {
            auto* button = engine::GameObject::Create(name)->AddComponent<engine::Button>();
            auto* iconObject = engine::GameObject::Create(std::string(name) + "Icon");
            iconObject->transform().SetParent(&button->gameObject().transform());
            icon = iconObject->AddComponent<engine::Image>();
            icon->sprite = "authored";
            return button;
        };
        soundButton = makeButton("SoundButton", soundIcon);
        vibrateButton = makeButton("VibrateButton", vibrateIcon);
        settings->soundButton = soundButton;
        settings->soundIcon = soundIcon;
        settings->vibrateButton = vibrateButton;
        settings->vibrateIcon = vibrateIcon;
        panel->SetActive(true);
    }
    // The toggles store 0 or 1, so a result of -99 means the key was never written.
    static int Pref(const char* key) { return engine::Preferences::GetInt(key, -99); }

    engine::GameObject* panel = nullptr;
    SettingsManager* settings = nullptr;
    engine::Button* soundButton = nullptr;
    engine::Button* vibrateButton = nullptr;
    engine::Image* soundIcon = nullptr;
    engine::Image* vibrateIcon = nullptr;
};

// An absent key counts as on, while 0 and 2 both count as off. The volume follows the sound
// setting alone: with sound 0 and vibration 1 it is 0, although the vibrate icon shows "on".
TEST_F(SettingsPanelTest, TheFirstFrameShowsTheStoredSettings) {
    struct Case {
        const char* name;
        int soundStored;  // -1: key absent
        int vibrationStored;
        const char* soundSprite;
        float volume;
        const char* vibrateSprite;
    } cases[] = {
        {"fresh install", -1, -1, "on", 1.0f, "on"},
        {"both off", 0, 0, "off", 0.0f, "off"},
        {"two reads as off", 2, 2, "off", 0.0f, "off"},
        {"sound off, vibration on", 0, 1, "off", 0.0f, "on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row with -1 writes nothing, so the keys have to be cleared first for it to mean a
        // fresh install.
        engine::Preferences::DeleteAll();
        if (c.soundStored >= 0) engine::Preferences::SetInt("SoundOn", c.soundStored);
        if (c.vibrationStored >= 0) engine::Preferences::SetInt("VibrationOn", c.vibrationStored);
        // 0.5 matches neither expected volume, so a pass shows that the panel set the volume
        // itself, whether to 0 or to 1.
        engine::AudioListener::SetVolume(0.5f);
        MakePanel();
        EXPECT_EQ(soundIcon->sprite, "authored") << "nothing changes before the first frame";
        Step();
        EXPECT_EQ(soundIcon->sprite, c.soundSprite);
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), c.volume);
        EXPECT_EQ(vibrateIcon->sprite, c.vibrateSprite);
        // Destruction takes effect with the following step, so the old panel is gone before the
        // next row builds another.
        engine::Destroy(panel);
        Step();
    }
}

TEST_F(SettingsPanelTest, ClickingTheButtonsTogglesEachSettingOnce) {
    MakePanel();
    Step();
    soundButton->Click();
    EXPECT_EQ(Pref("SoundOn"), 0);
    EXPECT_EQ(soundIcon->sprite, "off");
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(Pref("VibrationOn"), -99) << "the other setting is untouched";
    vibrateButton->Click();
    EXPECT_EQ(Pref("VibrationOn"), 0);
    EXPECT_EQ(vibrateIcon->sprite, "off");
    EXPECT_EQ(soundIcon->sprite, "off");
    // The second click on each button must write 1 again rather than remove the key, since Pref
    // would then give -99.
    soundButton->Click();
    vibrateButton->Click();
    EXPECT_EQ(Pref("SoundOn"), 1);
    EXPECT_EQ(Pref("VibrationOn"), 1);
    EXPECT_EQ(soundIcon->sprite, "on");
    EXPECT_EQ(vibrateIcon->sprite, "on");
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
}

// Without a sound device (the window's --no-sound, or none found) nothing is
// heard whatever is stored: the switch shows off and the button takes no
// press, and the stored choice waits for a start that has a device.
TEST_F(SettingsPanelTest, WithoutASoundDeviceTheSoundSwitchShowsOffAndKeepsTheStoredChoice) {
    audio->SetAudible(false);
    MakePanel();
    Step();
    EXPECT_EQ(soundIcon->sprite, "off") << "sound is on in the settings, but nothing is heard";
    EXPECT_FALSE(soundButton->interactable);
    EXPECT_EQ(vibrateIcon->sprite, "on") << "vibration does not depend on it";
    soundButton->Click();
    settings->ChangeSoundOptions();
    EXPECT_EQ(Pref("SoundOn"), -99) << "the stored choice is left alone";
    EXPECT_EQ(soundIcon->sprite, "off");

    engine::Destroy(panel);
    Step();
    audio->SetAudible(true);
    MakePanel();
    Step();
    EXPECT_EQ(soundIcon->sprite, "on") << "with a device the stored choice shows again";
    EXPECT_TRUE(soundButton->interactable);
}

TEST_F(SettingsPanelTest, AHiddenOrDestroyedPanelStopsListeningAndLeavesOtherListeners) {
    MakePanel();
    Step();
    // Counts every click on the sound button, whatever the panel does: 1 while it is hidden, 2
    // once it is shown again and 3 after it is destroyed.
    int others = 0;
    soundButton->AddListener([&] { ++others; });

    panel->SetActive(false);
    soundButton->Click();
    vibrateButton->Click();
    EXPECT_EQ(Pref("SoundOn"), -99);
    EXPECT_EQ(Pref("VibrationOn"), -99);
    EXPECT_EQ(others, 1);

    // Shown again it listens once, not twice: one click is one toggle.
    panel->SetActive(true);
    // The absent key counts as on, so one toggle gives 0. A panel registered twice would toggle
    // twice and end at 1.
    soundButton->Click();
    EXPECT_EQ(Pref("SoundOn"), 0);
    // The two listeners are the panel's own and the counting one added above.
    EXPECT_EQ(soundButton->clickListeners.Count(), 2u);

    engine::Destroy(panel);
    Step();
    // A listener left behind by the panel would turn the stored 0 back into 1 here.
    soundButton->Click();
    EXPECT_EQ(Pref("SoundOn"), 0);
    EXPECT_EQ(others, 3);
    EXPECT_EQ(soundButton->clickListeners.Count(), 1u);
    EXPECT_EQ(vibrateButton->clickListeners.Count(), 0u);
}

TEST_F(SettingsPanelTest, ButtonsGoneBeforeThePanelAreSkipped) {
    MakePanel();
    Step();
    // The icon is a child of this button and goes with it, so the panel loses both of its sound
    // references while the vibrate pair stays.
    engine::Destroy(&soundButton->gameObject());
    Step();
    engine::LogCapture log;
    // Called directly because there is no longer a button to click. The setting and the volume
    // must still change.
    settings->ChangeSoundOptions();
    EXPECT_EQ(Pref("SoundOn"), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f) << "the listener is muted even without an icon";
    // The panel now stops listening with one button missing. The log capture began before the
    // toggle, so it covers both that call and this teardown.
    engine::Destroy(panel);
    Step();
    EXPECT_TRUE(log.Lines().empty());
}

class VersionLabelTest : public fixture::CoreTest {
protected:
    // The object sleeps until its components are added, so the label finds the text, if there is
    // one, when it wakes. Without a text the member keeps its earlier value, which is null in a
    // new fixture.
    engine::GameObject* MakeLabel(bool withText) {
        auto* o = engine::GameObject::Create("Version");
        o->SetActive(false);
        if (withText) text = o->AddComponent<engine::Text>();
        o->AddComponent<VersionLabel>();
        o->SetActive(true);
        return o;
    }
    engine::Text* text = nullptr;
};

TEST_F(VersionLabelTest, ShowsTheVersionInDevelopmentBuildsOnly) {
    struct Case {
        bool development;
        bool kept;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.development ? "development build" : "other build");
        Device::SetDevelopmentBuild(c.development);
        Device::SetVersion("2.7.1");
        // A Ref compares equal to null once its object is destroyed, so it can tell whether the
        // label removed itself during the step. A raw pointer could not.
        engine::Ref<engine::GameObject> label = MakeLabel(true);
        text->text = "authored";
        Step();
        EXPECT_EQ(label != nullptr, c.kept);
        // The text is a component of the label's object and goes with it, so it may be read only
        // when the label was kept.
        if (c.kept) {
            EXPECT_EQ(text->text, "2.7.1");
            engine::Destroy(label.Get());
            Step();
        }
    }
}

TEST_F(VersionLabelTest, ALabelWithoutTextIsAnAuthoringError) {
    // In any other build the object would be removed, as the test above shows, so the missing text
    // is tried in a development build.
    Device::SetDevelopmentBuild(true);
    engine::LogCapture log;
    MakeLabel(false);
    Step();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("VersionLabel needs a Text"), std::string::npos);
}

}  // namespace
