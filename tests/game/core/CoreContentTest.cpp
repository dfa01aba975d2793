// The game's own content: the loading scene brings in the game scene, which
// starts the first park level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadMenu.h"
#include "game/core/MapPrioNo.h"
#include "game/core/PlayerData.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/SettingsManager.h"
#include "game/core/SoundLibrary.h"
#include "game/core/SoundManager.h"
#include "support/AllContent.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class CoreContentTest : public fixture::CoreTest {
protected:
    // The base set-up must run first because it creates the world that the scene loader is
    // installed on. Loading the content also fills the registry, which a later test passes to a
    // loader of its own.
    void SetUp() override {
        CoreTest::SetUp();
        content = testsupport::LoadDemoContent(registry);
        SoundLibrary::SetFolder(content->root() / "sounds");
        content->InstallSceneLoader(*world);
    }
    // The world is destroyed while the content and registry its objects came from still exist. The
    // base class resets the world pointer again, which does nothing once it is null.
    void TearDown() override {
        world.reset();
        content.reset();
        CoreTest::TearDown();
    }
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLoader> content;
};

TEST_F(CoreContentTest, LoadingSceneStartsTheGameOnLevelZero) {
    world->LoadSceneAsync("Loading", engine::LoadSceneMode::Single);
    // Six seconds of world time in steps of 0.05 s leave room for the loading scene to bring in
    // the game and then remove itself, as the next check expects.
    world->Run(6.0, 0.05f);
    EXPECT_EQ(world->FindScene("Loading"), nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(SavingLoadingManager::Instance(), nullptr);
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance()->soundsDictionary.Size(), 15u);
    auto* levels = GameManager::Instance()->levelMan.Get();
    ASSERT_NE(levels, nullptr);
    EXPECT_GE(levels->GetLevelLength(), 2);
    ASSERT_NE(levels->CurrentLevel(), nullptr);
    EXPECT_EQ(levels->CurrentLevel()->name(), "Level0(Clone)");
    EXPECT_EQ(PlayerData::CurrentLevel(), 0);
    // Exactly one child means that only the current level sits in the playzone. The same count
    // after the switch to level 1 shows that the old level was removed and not kept beside the new
    // one.
    EXPECT_EQ(levels->playzone->childCount(), 1u);

    BusSystem::Bus()->CallNewLevelLoad(1, true);
    // A single step must be enough both to create the new level and to get rid of the old one.
    world->Step(0.05f);
    EXPECT_EQ(levels->CurrentLevel()->name(), "Level1(Clone)");
    EXPECT_EQ(levels->playzone->childCount(), 1u);
    GameManager::Instance()->WorldMapButton();
    world->Step(0.05f);
    // Going to the world map unloads the level without putting another in its place.
    EXPECT_EQ(levels->playzone->childCount(), 0u);
    // The fixture points the data folder at dir, so the save file is looked for there and not in a
    // real player's folder.
    EXPECT_TRUE(std::filesystem::exists(dir / "save.txt"));
}

TEST_F(CoreContentTest, EveryContentFileOfTheFrameLoads) {
    for (const char* file : {"levels/Level0.json", "levels/Level1.json", "levels/Level2.json"}) EXPECT_TRUE(content->LoadTemplate(file)) << file;
}

// The loading screen covers the screen above the game's interface while the
// game scene comes in; its bar follows the load and its label shows the build.
TEST_F(CoreContentTest, LoadingScreenShowsItsBarAboveTheGame) {
    // Both values are set before the scene loads, and the label is expected to show this version.
    // The fixture's set-up resets Device, so they do not carry over into the next test.
    Device::SetDevelopmentBuild(true);
    Device::SetVersion("3.1.4");
    world->LoadSceneAsync("Loading", engine::LoadSceneMode::Single);
    // A short run of 0.2 s brings up the loading screen while the bar is still expected to be at
    // 0.
    world->Run(0.2, 0.05f);
    auto* menuObject = world->Find("LoadMenu");
    ASSERT_NE(menuObject, nullptr);
    auto* menu = menuObject->GetComponent<LoadMenu>();
    ASSERT_NE(menu, nullptr);
    engine::Image* bar = menu->progressBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->imageType, engine::ImageType::Filled);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    engine::Canvas* canvas = bar->canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_GT(bar->rectTransform()->ScreenRect().width, 100.0f) << "the bar is on screen";
    auto* version = world->Find("Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetComponent<engine::Text>()->text, "3.1.4");

    float highest = 0.0f;
    // loading() can be null until the load has begun, so it is tested before isDone. The limit of
    // 5 s of world time ends the loop if the load never finishes.
    while (!(menu->loading() && menu->loading()->isDone) && world->time().time < 5.0) {
        world->Step(0.05f);
        // The highest fill is kept over all steps, so the check does not depend on what the bar
        // shows in the last frame.
        highest = std::max(highest, bar->fillAmount());
    }
    EXPECT_GT(highest, 0.0f) << "the bar moved while the game scene loaded";
    auto* gameUi = world->Find("GameUI");
    ASSERT_NE(gameUi, nullptr);
    // Both canvases exist at this moment, and the higher sorting order is what puts the loading
    // screen on top.
    EXPECT_GT(canvas->sortingOrder, gameUi->GetComponent<engine::Canvas>()->sortingOrder);
    // The point is the centre of a 1080 x 1920 screen. The topmost hit must be the loading
    // screen's background, so the game's interface beneath does not get the touch.
    EXPECT_EQ(engine::EventSystem::current()->RaycastTop({540, 960}), world->Find("Background"))
        << "a touch before the loading screen goes does not start play";
    world->Run(2.0, 0.05f);
    EXPECT_EQ(world->FindScene("Loading"), nullptr);
}

TEST_F(CoreContentTest, SettingsPanelOfTheGameTogglesByTapAndLeavesTheStartPressWorking) {
    world->LoadSceneAsync("Loading", engine::LoadSceneMode::Single);
    world->Run(6.0, 0.05f);
    ASSERT_EQ(world->FindScene("Loading"), nullptr);
    auto* panel = world->Find("SettingsPanel");
    ASSERT_NE(panel, nullptr);
    auto* settings = panel->GetComponent<SettingsManager>();
    ASSERT_NE(settings, nullptr);
    // All four references are checked together before any of them is dereferenced below.
    ASSERT_TRUE(settings->soundButton && settings->soundIcon && settings->vibrateButton && settings->vibrateIcon);
    EXPECT_EQ(settings->soundIcon->sprite, settings->onSprite);
    // The icon checks below would prove nothing if both states used the same sprite.
    EXPECT_NE(settings->onSprite, settings->offSprite);
    auto& events = *engine::EventSystem::current();
    auto rect = [](engine::Component* c) { return c->gameObject().GetComponent<engine::RectTransform>(); };

    int started = 0;
    // Counts starts of play from here on, so that the taps on the toggles and the later press on
    // the open screen can be told apart.
    BusSystem::Bus()->OnNewLevelStart.Add([&] { ++started; });
    ASSERT_TRUE(events.Tap(*rect(settings->soundButton.Get())));
    // The default of -1 tells a key that was never written from a stored 0, so this proves that
    // the tap saved the setting.
    EXPECT_EQ(engine::Preferences::GetInt("SoundOn", -1), 0);
    EXPECT_EQ(settings->soundIcon->sprite, settings->offSprite);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    ASSERT_TRUE(events.Tap(*rect(settings->vibrateButton.Get())));
    EXPECT_EQ(engine::Preferences::GetInt("VibrationOn", -1), 0);
    EXPECT_EQ(settings->vibrateIcon->sprite, settings->offSprite);
    // A second tap must undo the first in both places, the stored value and the listener volume.
    ASSERT_TRUE(events.Tap(*rect(settings->soundButton.Get())));
    EXPECT_EQ(engine::Preferences::GetInt("SoundOn", -1), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(started, 0) << "a tap on a toggle does not start play";

    // A press and release away from the toggles starts play exactly once, which shows that the
    // earlier taps did not use up or block the start.
    events.PointerDown(0, {540, 960});
    events.PointerUp(0, {540, 960});
    EXPECT_EQ(started, 1);
}

TEST_F(CoreContentTest, MapPrioNoHoldsItsAuthoredReferences) {
    fs::path root = dir / "prio";
    fs::create_directories(root / "templates");
    // The paths are relative to the Marker object: "../Tile" goes up to Spots and down to its
    // child Tile.
    std::ofstream(root / "templates" / "Prio.json") << R"({
      "name": "Spots",
      "children": [
        {"name": "Tile"}, {"name": "Enclosure"},
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "2"}]},
        {"name": "Marker", "components": [{"type": "MapPrioNo", "tilePurchase": "../Tile",
          "enclosurePurchase": "../Enclosure", "prioText": "../Label"}]}]})";
    // A second loader reads the small folder written above, but shares the registry filled during
    // set-up, so the MapPrioNo type is known to it.
    engine::ContentLoader fixture(root, registry);
    auto* copy = world->Instantiate(*fixture.LoadTemplate("templates/Prio.json"));
    auto* marker = copy->transform().Find("Marker")->gameObject().GetComponent<MapPrioNo>();
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->tilePurchase && marker->enclosurePurchase && marker->prioText);
    EXPECT_EQ(marker->tilePurchase->name(), "Tile");
    EXPECT_EQ(marker->enclosurePurchase->name(), "Enclosure");
    EXPECT_EQ(marker->prioText->text, "2");
    // Comparing addresses, not names, matters here: the template has a Label of the same name, and
    // a reference still pointing there would pass a name check.
    EXPECT_EQ(&marker->prioText->gameObject().transform(), copy->transform().Find("Label")) << "points into the copy";
}

}  // namespace
