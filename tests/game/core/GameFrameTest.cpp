#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/content/TemplateRef.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "game/core/BusSystem.h"
#include "game/core/Device.h"
#include "game/core/GameAnalytics.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadMenu.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The templates belong to the fixture, while the manager, level manager and play zone belong to
// the world. The level list holds plain pointers into the templates, so the templates have to
// outlive every world that copies from them.
class GameFrameTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Template i has its start point at (i, 0, 5), so a placed position tells which level it
        // came from: level 0 gives (0, 0, 5) and level 2 would give (2, 0, 5).
        for (int i = 0; i < 3; ++i) {
            auto level = engine::GameObject::CreateTemplate("Level" + std::to_string(i));
            auto* start = level->CreateChild("Start");
            start->transform().SetLocalPosition({float(i), 0.0f, 5.0f});
            level->AddComponent<Level>()->levelStartPos = start;
            level->CreateChild("Ground");
            templates.push_back(std::move(level));
        }
    }
    void TearDown() override {
        world.reset();  // before the templates its objects were copied from
        templates.clear();
        CoreTest::TearDown();
    }
    // The game scene: game manager first, then the play zone and the level manager.
    void MakeGame(size_t levelCount = 3) {
        auto* gmObject = engine::GameObject::Create("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        playzone = engine::GameObject::Create("Playzone");
        auto* lmObject = engine::GameObject::Create("LevelManager");
        lm = lmObject->AddComponent<LevelManager>();
        lm->playzone = playzone;
        // levelCount indexes the templates, so it may be at most the three made in SetUp. Zero is
        // a valid choice and leaves the level list empty.
        for (size_t i = 0; i < levelCount; ++i) lm->levelList.emplace_back(templates[i].get(), "levels/Level.json");
        // Linking the managers after both components exist is early enough, because nothing is
        // loaded until the next Step.
        gm->levelMan = lm;
    }
    // Level names without the copy's "(Clone)".
    std::vector<std::string> LevelsUnderPlayzone() const {
        std::vector<std::string> names;
        // The cut is made at the first parenthesis: "Level1(Clone)" becomes "Level1". A name
        // without one is kept whole, since find then returns npos.
        for (auto& c : playzone->children()) names.push_back(c->name().substr(0, c->name().find('(')));
        return names;
    }

    std::vector<std::unique_ptr<engine::GameObject>> templates;
    // These pointers are null until MakeGame runs. They dangle once the world is replaced, so a
    // test that swaps worlds has to call MakeGame again before using them.
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
    engine::GameObject* playzone = nullptr;
};

// No preference is stored beforehand, so the flag reads as its default, 1. The listener samples it
// while the load is announced, which separates "cleared after the load" from "cleared before it".
TEST_F(GameFrameTest, VeryFirstStartLoadsLevelZeroAndThenClearsTheFlag) {
    MakeGame();
    // -99 is no value the flag can have here, so a listener that was not called cannot pass for
    // one that saw 1.
    int flagDuringLoad = -99;
    BusSystem::Bus()->OnNewLevelLoad.Add([&](int) { flagDuringLoad = engine::Preferences::GetInt("FIRST_TIME_OPENING", 1); });
    std::vector<glm::vec3> placed;
    auto token = LevelManager::OnPlaceCharacter().Add([&](glm::vec3 p) { placed.push_back(p); });
    Step();
    // The listener holds a reference to the local vector, and the event is reached without a level
    // manager instance. Removing it here keeps a later placement from writing into a vector that
    // is gone.
    LevelManager::OnPlaceCharacter().Remove(token);

    EXPECT_EQ(flagDuringLoad, 1);
    EXPECT_EQ(engine::Preferences::GetInt("FIRST_TIME_OPENING", 1), 0);
    EXPECT_EQ(PlayerData::CurrentLevel(), 0);
    EXPECT_FALSE(BusSystem::Bus()->fromWorldMap);
    EXPECT_EQ(LevelsUnderPlayzone(), (std::vector<std::string>{"Level0"}));
    ASSERT_NE(lm->CurrentLevel(), nullptr);
    EXPECT_EQ(lm->CurrentLevel()->name(), "Level0(Clone)");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], glm::vec3(0, 0, 5));
    auto events = analytics->Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, engine::AnalyticsEvent::Kind::Initialise);
}

// A stored level that names no level of the game (-1, the world map, which
// the game has not got yet, among them) loads the first level with a line,
// instead of nothing at all under a falling keeper.
TEST_F(GameFrameTest, AStartOnAStoredLevelOutsideTheListLoadsTheFirstLevelWithALine) {
    struct Case {
        int stored;
        const char* error;
    };
    const Case cases[] = {{3, "The stored current level 3 is not a level of this game (3 levels)"},
                          {-2, "The stored current level -2 is not a level of this game (3 levels)"},
                          {2147483647, "The stored current level 2147483647 is not a level of this game (3 levels)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Preferences::SetInt("FIRST_TIME_OPENING", 0);
        PlayerData::SetCurrentLevel(c.stored);
        engine::LogCapture log;
        MakeGame();
        std::vector<glm::vec3> placed;
        auto token = LevelManager::OnPlaceCharacter().Add([&](glm::vec3 p) { placed.push_back(p); });
        Step(2);
        LevelManager::OnPlaceCharacter().Remove(token);
        EXPECT_EQ(LevelsUnderPlayzone(), (std::vector<std::string>{"Level0"}));
        EXPECT_EQ(PlayerData::CurrentLevel(), 0);
        EXPECT_EQ(placed.size(), 1u) << "the keeper is put on the level's start";
        auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("the first level is loaded"), std::string::npos) << errors[0];
    }
}

// Left on the world map: the map opens again, and nothing is written or
// changed by that start itself.
TEST_F(GameFrameTest, AStartLeftOnTheWorldMapOpensItAgainWithoutSavingOrLoadingALevel) {
    engine::Preferences::SetInt("FIRST_TIME_OPENING", 0);
    PlayerData::SetCurrentLevel(-1);
    engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
    MakeGame();
    int opened = 0, loaded = 0;
    auto* bus = BusSystem::Bus();
    ASSERT_NE(bus, nullptr);
    auto openToken = bus->OnWorldMapOpen.Add([&] { ++opened; });
    auto loadToken = bus->OnNewLevelLoad.Add([&](int) { ++loaded; });
    engine::LogCapture log;
    Step(2);
    bus->OnWorldMapOpen.Remove(openToken);
    bus->OnNewLevelLoad.Remove(loadToken);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(playzone->children().empty());
    EXPECT_EQ(PlayerData::CurrentLevel(), -1);
    EXPECT_FALSE(std::filesystem::exists(SavingLoadingManager::SavePath())) << "the start wrote the save";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(GameFrameTest, LaterStartLoadsTheStoredLevel) {
    // With the flag already 0 the stored level is used instead of level 0, so the play zone shows
    // "Level2".
    engine::Preferences::SetInt("FIRST_TIME_OPENING", 0);
    PlayerData::SetCurrentLevel(2);
    MakeGame();
    Step();
    EXPECT_EQ(LevelsUnderPlayzone(), (std::vector<std::string>{"Level2"}));
}

TEST_F(GameFrameTest, LoadingAnotherLevelReplacesTheOldOneAtTheEndOfTheFrame) {
    MakeGame();
    Step();
    auto* bus = BusSystem::Bus();
    std::vector<std::string> duringFrame;
    bus->OnNewLevelLoad.Add([&](int) { duringFrame = LevelsUnderPlayzone(); });
    // The second argument is what fromWorldMap holds afterwards: true here, while the very first
    // start leaves it false.
    bus->CallNewLevelLoad(1, true);
    // The old level is still there until the frame ends; the new one is already created.
    EXPECT_EQ(LevelsUnderPlayzone(), (std::vector<std::string>{"Level0", "Level1"}));
    EXPECT_TRUE(bus->fromWorldMap);
    EXPECT_EQ(PlayerData::CurrentLevel(), 1);
    Step();
    EXPECT_EQ(LevelsUnderPlayzone(), (std::vector<std::string>{"Level1"}));
    EXPECT_EQ(lm->CurrentLevel()->name(), "Level1(Clone)");
}

TEST_F(GameFrameTest, WorldMapDestroysTheLevelAndStoresMinusOne) {
    MakeGame();
    Step();
    gm->WorldMapButton();
    // Destroyed objects stay under their parent until the frame ends, so the play zone can be
    // checked for emptiness only after this Step.
    Step();
    EXPECT_TRUE(playzone->children().empty());
    EXPECT_EQ(lm->CurrentLevel(), nullptr);
    EXPECT_EQ(PlayerData::CurrentLevel(), -1);
}

TEST_F(GameFrameTest, BadLevelRequestsAreLoggedAndKeepTheCurrentLevel) {
    // Each case gives the number of templates in the list, the level asked for and the message
    // expected. With three templates the valid levels are 0 to 2, so 3 and -1 lie just outside the
    // two ends.
    struct Case {
        size_t templates;
        int level;
        std::string error;
    } cases[] = {{0, 0, "Level list is empty!"}, {3, 3, "Level 3 is not in the level list (3 levels)"},
                 {3, -1, "Level -1 is not in the level list (3 levels)"}};
    for (const auto& c : cases) {
        // The old world is released first, because a plain assignment would build the new one
        // while the old one and its managers still exist.
        world.reset();
        world = std::make_unique<engine::World>();
        MakeGame(c.templates);
        engine::Preferences::SetInt("FIRST_TIME_OPENING", 0);
        PlayerData::SetCurrentLevel(0);
        Step();
        // This is empty when the list has no templates, as start-up had nothing to load, and
        // "Level0" in the other cases. A refused request has to leave either result as it was.
        auto before = LevelsUnderPlayzone();
        // The capture begins after the start-up frame, so the error found below comes from the
        // request and not from start-up.
        engine::LogCapture log;
        BusSystem::Bus()->CallNewLevelLoad(c.level, false);
        Step();
        EXPECT_TRUE(log.ContainsError(c.error)) << c.error;
        EXPECT_EQ(LevelsUnderPlayzone(), before);
        EXPECT_EQ(PlayerData::CurrentLevel(), 0);
    }
}

TEST_F(GameFrameTest, ASecondGameManagerDestroysItselfAndLeavesTheBus) {
    MakeGame();
    Step();
    BusSystem* bus = BusSystem::Bus();
    auto* second = engine::GameObject::Create("GameManager (2)");
    second->AddComponent<GameManager>();
    // Checked before any frame has run: adding the second manager must not put another bus in
    // place of the first, or listeners already added would no longer hear the game.
    EXPECT_EQ(BusSystem::Bus(), bus);
    Step();
    EXPECT_EQ(engine::GameObject::Find("GameManager (2)"), nullptr);
    EXPECT_EQ(GameManager::Instance(), gm);
    PlayerData::SetCash(100);
    // 100 - 40 gives 60. Had the second manager still been listening, the amount would be taken
    // twice and leave 20.
    bus->CallAddCash(-40);
    EXPECT_EQ(PlayerData::Cash(), 60) << "only one manager handles the cash";
    EXPECT_EQ(LevelsUnderPlayzone().size(), 1u) << "the second manager does not start the game again";
    // The second manager's removal must not hand the screen back to the system setting while the
    // first one is still running.
    EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::NeverSleep);
}

TEST_F(GameFrameTest, InstanceIsFoundBySearchAndScreenSleepFollowsTheManager) {
    EXPECT_EQ(GameManager::Instance(), nullptr);
    MakeGame();
    // No frame has run yet, so the screen is kept awake from the manager's creation and not from
    // its first frame.
    EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(GameManager::Instance(), gm);
    engine::Destroy(&gm->gameObject());
    // The destruction takes effect at the end of this frame. The sleep setting is then given back,
    // and the search finds no manager.
    Step();
    EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameFrameTest, CashChangesAreStoredAndShown) {
    PlayerData::SetCash(100);
    std::vector<int> shown;
    MakeGame();
    auto* bus = BusSystem::Bus();
    bus->OnUpdateCashText.Add([&](int cash) { shown.push_back(cash); });
    // CallAddCash changes the stored amount by its argument and CallUpdateCash replaces it: 100 -
    // 40 = 60, then 25, then 25 - 30 = -5. Each change is sent to the text once, and no Step is
    // needed because the handlers run inside the call.
    bus->CallAddCash(-40);
    EXPECT_EQ(PlayerData::Cash(), 60);
    bus->CallUpdateCash(25);
    EXPECT_EQ(PlayerData::Cash(), 25);
    bus->CallAddCash(-30);  // not clamped at zero
    EXPECT_EQ(PlayerData::Cash(), -5);
    EXPECT_EQ(shown, (std::vector<int>{60, 25, -5}));

    // One below the int32 limit plus 10 would pass the limit by 9, where plain addition would
    // overflow.
    PlayerData::SetCash(std::numeric_limits<int32_t>::max() - 1);
    bus->CallAddCash(10);
    EXPECT_EQ(PlayerData::Cash(), std::numeric_limits<int32_t>::max()) << "held at the limit, not wrapped";

    gm->SetEnabled(false);
    bus->CallAddCash(1);
    EXPECT_EQ(PlayerData::Cash(), std::numeric_limits<int32_t>::max()) << "a disabled manager does not listen";
}

TEST_F(GameFrameTest, EnablingTheManagerShowsTheStoredCash) {
    PlayerData::SetCash(42);
    BusSystem earlier;  // a listener must be on the newest bus, so listen after creation
    MakeGame();
    std::vector<int> shown;
    BusSystem::Bus()->OnUpdateCashText.Add([&](int cash) { shown.push_back(cash); });
    // The list ends with a single 42, so enabling sends the stored amount and disabling sends
    // nothing.
    gm->SetEnabled(false);
    gm->SetEnabled(true);
    EXPECT_EQ(shown, (std::vector<int>{42}));
}

TEST_F(GameFrameTest, ProgressionEvents) {
    MakeGame();
    Step();
    // Start-up has already recorded events. They are dropped so that the indexes below count from
    // the first call in this test.
    analytics->Clear();
    // Level 4 with three templates keeps the two numbers apart: the start event reports the stored
    // level, 4, while the fail and complete events report 4 % 3 = 1.
    PlayerData::SetCurrentLevel(4);
    BusSystem::Bus()->CallNewLevelStart();
    BusSystem::Bus()->CallLevelDone(false);
    EXPECT_EQ(PlayerData::CurrentLevel(), 4);
    EXPECT_TRUE(haptics->Pulses().empty());
    // A success advances the level to 5 and gives one pulse of 30, whereas the failure before it
    // did neither. Computed after the advance, the event would have reported 5 % 3 = 2.
    BusSystem::Bus()->CallLevelDone(true);
    EXPECT_EQ(PlayerData::CurrentLevel(), 5);
    EXPECT_EQ(haptics->Pulses(), (std::vector<int>{30}));
    // The number and the name are joined with underscores and "Purchase" is appended, which gives
    // "3_Tile_Forest_Purchase".
    GameAnalytics::PurchaseStarted(3, "Tile_Forest");
    GameAnalytics::RewardReceived(GameAnalytics::RewardedChestAD);

    auto events = analytics->Events();
    ASSERT_EQ(events.size(), 5u);
    using S = engine::ProgressionStatus;
    EXPECT_EQ(events[0].status, S::Start);
    EXPECT_EQ(events[0].progression, "4");
    EXPECT_EQ(events[1].status, S::Fail);
    EXPECT_EQ(events[1].progression, "1") << "4 modulo 3 templates";
    EXPECT_EQ(events[2].status, S::Complete);
    EXPECT_EQ(events[2].progression, "1") << "computed before the level advances";
    EXPECT_EQ(events[3].progression, "3_Tile_Forest_Purchase");
    EXPECT_EQ(events[4].kind, engine::AnalyticsEvent::Kind::Ad);
    EXPECT_EQ(events[4].sdkName, "pintaleAD");
    EXPECT_EQ(events[4].placement, "rewardedChestAD");
    EXPECT_EQ(events[4].action, engine::AdAction::RewardReceived);
    EXPECT_EQ(events[4].adType, engine::AdType::RewardedVideo);
}

TEST_F(GameFrameTest, LevelDoneWithoutTemplatesUsesTheLevelNumber) {
    // An empty list leaves nothing to take the modulo by, since 7 % 0 is undefined. The event
    // therefore carries the level number itself.
    MakeGame(0);
    Step();
    analytics->Clear();
    engine::Preferences::SetInt("VibrationOn", 0);
    PlayerData::SetCurrentLevel(7);
    BusSystem::Bus()->CallLevelDone(true);
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0].progression, "7");
    EXPECT_TRUE(haptics->Pulses().empty()) << "vibration off: no pulse";
}

class LoadMenuTest : public fixture::CoreTest {
protected:
    // A loading menu in its own scene, loading a "Game" scene of one object.
    LoadMenu* MakeMenu() {
        // This loader fills a loaded scene with one object named after it, so "GameRoot" shows
        // that the contents were created and not just an empty scene.
        world->SetSceneLoader([](engine::Scene&, const std::string& name) { engine::GameObject::Create(name + "Root"); });
        engine::Scene& loading = world->CreateScene("Loading");
        // The loading scene is made active first so that the menu is created in it and goes away
        // when that scene is unloaded.
        world->SetActiveScene(loading);
        auto* menu = engine::GameObject::Create("LoadMenu")->AddComponent<LoadMenu>();
        menu->gameScene = "Game";
        return menu;
    }
};

TEST_F(LoadMenuTest, WaitsLoadsTheGameBesideItselfThenUnloadsItself) {
    LoadMenu* menu = MakeMenu();
    auto* bar = engine::GameObject::Create("Fill")->AddComponent<engine::Image>();
    bar->imageType = engine::ImageType::Filled;
    // The bar begins at 0.7 so that the 0 read after one frame can only come from the menu
    // resetting it.
    bar->SetFillAmount(0.7f);
    menu->progressBar = bar;
    Step(1, 0.1f);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    // With the frame before, this makes 20 frames of 0.1 s, exactly 2 s, and the load has not
    // begun. The next frame starts it.
    Step(19, 0.1f);  // 2 s
    EXPECT_EQ(world->FindScene("Game"), nullptr);
    Step(1, 0.1f);
    ASSERT_NE(menu->loading(), nullptr);
    int frames = 0;
    float last = bar->fillAmount();
    // The limit of 100 frames turns a load that does not finish into a failed check below instead
    // of an endless loop.
    while (!menu->loading()->isDone && frames < 100) {
        Step(1, 0.1f);
        EXPECT_GE(bar->fillAmount(), last);
        last = bar->fillAmount();
        ++frames;
    }
    EXPECT_GT(last, 0.0f) << "the bar follows the load";
    EXPECT_LE(last, 1.0f);
    ASSERT_TRUE(menu->loading()->isDone);
    ASSERT_NE(world->FindScene("Game"), nullptr);
    EXPECT_NE(engine::GameObject::Find("GameRoot"), nullptr);
    // 14 frames are 1.4 s, just short of the 1.5 s wait. Five more make 1.9 s, after which the
    // loading scene is gone and the game scene remains.
    Step(14, 0.1f);
    EXPECT_NE(world->FindScene("Loading"), nullptr) << "1.5 s pass before the loading scene goes";
    Step(5, 0.1f);
    EXPECT_EQ(world->FindScene("Loading"), nullptr);
    EXPECT_NE(world->FindScene("Game"), nullptr);
}

TEST_F(LoadMenuTest, WithoutABarStillLoadsTheGameAndGoes) {
    MakeMenu();
    engine::LogCapture log;
    // Five seconds cover the 2 s wait, the load and the 1.5 s wait after it. The empty log shows
    // that a menu without a bar runs through all of this without a warning.
    world->Run(5.0, 0.1f);
    EXPECT_NE(world->FindScene("Game"), nullptr);
    EXPECT_EQ(world->FindScene("Loading"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
