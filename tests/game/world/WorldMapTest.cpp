// The world map screen on a small map of three parks: the arrows and their
// ends, the play button following the selected park's bought flag, the
// panels a park shows, and what a purchase pays, saves and starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/core/BusSystem.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/player/PlayerMoneyManager.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/world/LevelLockedUI.h"
#include "game/world/LevelUnlockedUI.h"
#include "game/world/RequirementsMetUI.h"
#include "game/world/RequirementsNotMetUI.h"
#include "game/world/WorldLevelBuilding.h"
#include "game/world/TimerFinishedUI.h"
#include "game/world/TimerNotFinishedUI.h"
#include "game/world/WorldMapOpener.h"
#include "game/world/WorldMapTrigger.h"
#include "game/world/WorldMapUIManager.h"
#include "tests/game/core/CoreFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::nrbf::StringMap;
using T = DinosaurType;

constexpr const char* kIds[] = {"0a7d1c52-0000-4000-8000-000000000000", "0a7d1c52-0000-4000-8000-000000000001",
                                "0a7d1c52-0000-4000-8000-000000000002"};

class WorldMapTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        bus = std::make_unique<BusSystem>();
        cashToken = bus->OnUpdateCash.Add([](int v) { PlayerData::SetCash(v); });
        PlayerData::SetCash(0);
        saves = GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        GameObject::Create("Timers")->AddComponent<PassiveIncomeTimerManager>();
        // The keeper, hidden as it is while the map shows.
        wallet = GameObject::Create("Keeper");
        wallet->AddComponent<PlayerMoneyManager>();
        wallet->SetActive(false);
        for (int k = 0; k < 3; ++k) {
            auto asset = std::make_unique<DinosaurCaptureDataSO>();
            asset->dinosaurCaptureDatas = {Species(T::Stegosaurus), Species(T::Triceratops), Species(T::TRex)};
            collections.push_back(std::move(asset));
            templates.push_back(GameObject::CreateTemplate("Level" + std::to_string(k)));
        }
        auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        for (auto& t : templates) levels->levelList.emplace_back(t.get(), "level");

        environment = GameObject::Create("Environment");
        environment->SetActive(false);
        const int requirements[] = {0, 2, 3};
        const int prices[] = {0, 500, 900};
        for (int k = 0; k < 3; ++k) {
            auto* object = GameObject::Create("Level" + std::to_string(k) + "Building", environment);
            object->AddComponent<SaveableEntity>()->_id.Value = kIds[k];
            auto* b = object->AddComponent<WorldLevelBuilding>();
            b->requirementToCatch = requirements[k];
            b->purchaseAmount = prices[k];
            b->dinosaurCaptureDataSO = collections[static_cast<size_t>(k)].get();
        }

        ui = GameObject::Create("WorldMapUI");
        ui->SetActive(false);
        screen = ui->AddComponent<WorldMapUIManager>();
        screen->worldMapEnvironment = environment;
        screen->levelManager = levels;
        screen->leftButton = GameObject::Create("Left", ui)->AddComponent<engine::Button>();
        screen->rightButton = GameObject::Create("Right", ui)->AddComponent<engine::Button>();
        screen->playButton = GameObject::Create("Play", ui)->AddComponent<engine::Button>();
        auto* locked = GameObject::Create("Locked", ui);
        screen->levelLockedUI = locked->AddComponent<LevelLockedUI>();
        auto* met = GameObject::Create("Met", locked);
        metUI = met->AddComponent<RequirementsMetUI>();
        metUI->purchaseButton = met->AddComponent<engine::Button>();
        metUI->amountText = GameObject::Create("Price", met)->AddComponent<engine::Text>();
        auto* notMet = GameObject::Create("NotMet", locked);
        notMetUI = notMet->AddComponent<RequirementsNotMetUI>();
        notMetUI->dinoAmountTMP = GameObject::Create("Progress", notMet)->AddComponent<engine::Text>();
        screen->levelLockedUI->requirementsMetUI = metUI;
        screen->levelLockedUI->requirementsNotMetUI = notMetUI;
        auto* unlocked = GameObject::Create("Unlocked", ui);
        screen->levelUnlockedUI = unlocked->AddComponent<LevelUnlockedUI>();
        screen->levelUnlockedUI->dinoCageCount = GameObject::Create("Caught", unlocked)->AddComponent<engine::Text>();
        auto* collectObject = GameObject::Create("Collect", unlocked);
        collectObject->SetActive(false);
        collect = collectObject->AddComponent<TimerFinishedUI>();
        collect->rvButton = GameObject::Create("Video", collectObject)->AddComponent<engine::Button>();
        collect->rvButtonCash = GameObject::Create("Cash", &collect->rvButton->gameObject())->AddComponent<engine::Text>();
        collect->notRVButton = GameObject::Create("Plain", collectObject)->AddComponent<engine::Button>();
        collect->notRVButtonCash = GameObject::Create("Cash", &collect->notRVButton->gameObject())->AddComponent<engine::Text>();
        auto* countdownObject = GameObject::Create("Countdown", unlocked);
        countdownObject->SetActive(false);
        countdown = countdownObject->AddComponent<TimerNotFinishedUI>();
        countdown->timerCountText = GameObject::Create("Text", countdownObject)->AddComponent<engine::Text>();
        screen->levelUnlockedUI->timerFinishedUI = collect;
        screen->levelUnlockedUI->timerNotFinishedUI = countdown;
    }
    void TearDown() override {
        bus->OnUpdateCash.Remove(cashToken);
        world.reset();
        bus.reset();
        templates.clear();
        collections.clear();
        CoreTest::TearDown();
    }
    static DinosaurCaptureData Species(T type) {
        DinosaurCaptureData d;
        d.type = type;
        return d;
    }
    void Catch(int level, int count) {
        const T kinds[] = {T::Stegosaurus, T::Triceratops, T::TRex};
        for (int i = 0; i < count; ++i) collections[static_cast<size_t>(level)]->OnCatch(kinds[i]);
    }
    void Open() {
        ui->SetActive(true);
        Step();
    }
    void Click(engine::Button* button) {
        ASSERT_TRUE(button->IsInteractable()) << button->gameObject().name() << " cannot be pressed";
        if (button == screen->rightButton.Get()) screen->RightButtonClick();
        if (button == screen->leftButton.Get()) screen->LeftButtonClick();
        Step(30);  // past the arrows' cool-down
    }
    std::string Panel() const {
        if (screen->levelUnlockedUI->gameObject().activeInHierarchy()) return "unlocked";
        if (metUI->gameObject().activeInHierarchy()) return "met";
        if (notMetUI->gameObject().activeInHierarchy()) return "notMet";
        return "none";
    }
    WorldLevelBuilding* Building(int k) { return screen->Building(k); }

    std::unique_ptr<BusSystem> bus;
    engine::EventToken cashToken{};
    SavingLoadingManager* saves = nullptr;
    GameObject* wallet = nullptr;
    GameObject* environment = nullptr;
    GameObject* ui = nullptr;
    WorldMapUIManager* screen = nullptr;
    RequirementsMetUI* metUI = nullptr;
    RequirementsNotMetUI* notMetUI = nullptr;
    TimerFinishedUI* collect = nullptr;
    TimerNotFinishedUI* countdown = nullptr;
    std::vector<std::unique_ptr<DinosaurCaptureDataSO>> collections;
    std::vector<std::unique_ptr<GameObject>> templates;
};

// Whatever slot was shown before, play is offered exactly for a bought park.
TEST_F(WorldMapTest, BrowsingStopsAtBothEndsAndPlayFollowsTheSelectedParksBoughtFlag) {
    Catch(0, 2);  // the second park's requirement is met, not the third's
    Open();
    EXPECT_TRUE(environment->activeSelf()) << "the map's setting shows with its screen";
    struct Step {
        const char* press;  // "", "right", "left"
        int slot;
        std::string panel;
        bool play, left, right;
    };
    const Step steps[] = {
        {"", 1, "unlocked", true, false, true},
        {"right", 2, "met", false, true, true},
        {"right", 3, "notMet", false, true, true},
        {"right", 4, "none", false, true, false},  // the end: no park
        {"left", 3, "notMet", false, true, true},
        {"left", 2, "met", false, true, true},
        {"left", 1, "unlocked", true, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.press) + " to slot " + std::to_string(s.slot));
        if (std::string(s.press) == "right") Click(screen->rightButton.Get());
        if (std::string(s.press) == "left") Click(screen->leftButton.Get());
        EXPECT_EQ(screen->SelectedWorld(), s.slot);
        EXPECT_EQ(Panel(), s.panel);
        EXPECT_EQ(screen->playButton->IsInteractable(), s.play);
        EXPECT_EQ(screen->leftButton->IsInteractable(), s.left);
        EXPECT_EQ(screen->rightButton->IsInteractable(), s.right);
    }
    screen->SetSelectedWorld(9);
    EXPECT_EQ(screen->SelectedWorld(), 4) << "the setter clamps";
    screen->SetSelectedWorld(-3);
    EXPECT_EQ(screen->SelectedWorld(), 1);
    ui->SetActive(false);
    EXPECT_FALSE(environment->activeSelf());
}

TEST_F(WorldMapTest, TheLockedPanelShowsProgressUntilTheRequirementThenThePrice) {
    Catch(0, 1);
    Open();
    Click(screen->rightButton.Get());
    EXPECT_EQ(Panel(), "notMet");
    EXPECT_EQ(notMetUI->dinoAmountTMP->text, "1/2");
    Catch(0, 2);
    screen->UpdateUI();
    EXPECT_EQ(Panel(), "met");
    EXPECT_EQ(metUI->amountText->text, "500$");
    EXPECT_FALSE(screen->levelUnlockedUI->gameObject().activeSelf()) << "the bought panel is not shown";
}

// The keeper (and its wallet) is hidden on the map: the price must still be
// paid, the park must be in the save map at once, and it must start its own
// income period, not another park's.
TEST_F(WorldMapTest, BuyingWithTheKeeperHiddenPaysSavesAtOnceAndStartsThatParksOwnPeriod) {
    Catch(0, 2);
    Catch(1, 3);
    PlayerData::SetCash(1400);
    Open();
    auto* timers = PassiveIncomeTimerManager::Instance();
    ASSERT_NE(timers, nullptr);
    const bool firstStarted = timers->GetTimer(0).Started;
    Click(screen->rightButton.Get());
    metUI->PurchaseButton();
    EXPECT_EQ(PlayerData::Cash(), 900) << "the hidden keeper's wallet took the price";
    EXPECT_TRUE(Building(1)->IsPurchased());
    EXPECT_EQ(Panel(), "unlocked");
    EXPECT_TRUE(screen->playButton->IsInteractable());
    const engine::nrbf::Value* state = saves->stateFile.Find(kIds[1]);
    ASSERT_NE(state, nullptr) << "the purchase is in the save map at once";
    EXPECT_TRUE(engine::nrbf::FromRecord<WorldLevelBuilding::SaveData>(StringMap::FromValue(*state).At("WorldLevelBuilding"))
                    .isPurchased);
    EXPECT_TRUE(timers->GetTimer(1).Started);
    EXPECT_EQ(timers->GetTimer(0).Started, firstStarted) << "the first park's period is its own";

    // The third park, beyond the first run's timers, gets a timer of its own.
    Click(screen->rightButton.Get());
    PlayerData::SetCash(900);
    metUI->PurchaseButton();
    EXPECT_EQ(PlayerData::Cash(), 0) << "cash equal to the price buys";
    EXPECT_TRUE(Building(2)->IsPurchased());
    ASSERT_GE(timers->Timers().size(), 3u);
    EXPECT_TRUE(timers->GetTimer(2).Started);
    EXPECT_NE(&timers->GetTimer(2), &timers->GetTimer(1));
}

TEST_F(WorldMapTest, TooLittleCashBuysNothing) {
    Catch(0, 2);
    PlayerData::SetCash(499);
    Open();
    Click(screen->rightButton.Get());
    metUI->PurchaseButton();
    EXPECT_EQ(PlayerData::Cash(), 499);
    EXPECT_FALSE(Building(1)->IsPurchased());
    EXPECT_EQ(saves->stateFile.Find(kIds[1]), nullptr);
    EXPECT_EQ(Panel(), "met");
    EXPECT_FALSE(screen->playButton->IsInteractable());
}

// A saved purchase is read before the map first shows (the income pop-up
// asks at start), and a park that needs nothing is bought whatever was saved.
TEST_F(WorldMapTest, TheSavedFlagIsReadBeforeTheMapFirstShows) {
    auto record = [](bool bought) {
        WorldLevelBuilding::SaveData d;
        d.isPurchased = bought;
        StringMap entity;
        entity.Set("WorldLevelBuilding", engine::nrbf::ToRecord(d));
        return entity.ToValue();
    };
    saves->stateFile.Set(kIds[0], record(false));
    saves->stateFile.Set(kIds[1], record(true));
    EXPECT_TRUE(Building(0)->IsPurchased());
    EXPECT_TRUE(Building(1)->IsPurchased());
    EXPECT_FALSE(Building(2)->IsPurchased());
    EXPECT_FALSE(environment->activeSelf());
}

// The world map's amounts: the period's to the nearest ten, the plain
// button's a third of that to the nearest ten.
TEST(TimerFinishedUITest, TheMapsAmountsAreRoundedToTens) {
    struct Case {
        float base;
        int rounded, plain;
    };
    const Case cases[] = {{834.0f, 830, 280}, {835.0f, 840, 280}, {850.0f, 850, 280}, {700.0f, 700, 230}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(TimerFinishedUI::MakeRounded(c.base), c.rounded);
        EXPECT_EQ(TimerFinishedUI::PlainReward(c.rounded), c.plain);
    }
}

// Before the home page tutorial is over the first park's collect panel shows
// even while its period runs, and pays the first building's tutorial amount
// (the plain button a third of it, unrounded); that ends the tutorial, and
// the running period shows its countdown from then on.
TEST_F(WorldMapTest, TheHomePageTutorialsCollectionPaysTheTutorialAmountOnceAndEndsIt) {
    Building(0)->tutorialPassiveIncome = 700;
    Open();
    ASSERT_TRUE(collect->gameObject().activeInHierarchy()) << "the tutorial's collection, though the period runs";
    EXPECT_EQ(collect->rvButtonCash->text, "700 $");
    EXPECT_EQ(collect->notRVButtonCash->text, "GET 230 $");
    EXPECT_FALSE(collect->notRVButton->gameObject().activeSelf()) << "the plain button comes later";
    Step(101);
    EXPECT_TRUE(collect->notRVButton->gameObject().activeSelf());

    std::vector<int> paid;
    auto token = TimerFinishedUI::GetRewards().Add([&](glm::vec3, int amount) { paid.push_back(amount); });
    collect->NotRVButtonClick();
    collect->NotRVButtonClick();  // the panel is gone: a second press pays nothing
    TimerFinishedUI::GetRewards().Remove(token);
    EXPECT_EQ(paid, std::vector<int>{233});
    EXPECT_EQ(engine::Preferences::GetInt("IS_HOMEPAGE_TUTORIAL_FINISHED", 0), 1);
    EXPECT_FALSE(collect->gameObject().activeInHierarchy());
    EXPECT_TRUE(countdown->gameObject().activeInHierarchy());
    Step();
    EXPECT_EQ(countdown->timerCountText->text.substr(0, 2), "29") << countdown->timerCountText->text;
    EXPECT_TRUE(screen->playButton->IsInteractable());
}

TEST_F(WorldMapTest, TheRingOpensTheMapOnceAfterStandingStillAndNeverWhileMoving) {
    PlayerData::SetCurrentLevel(0);
    auto* ringRoot = GameObject::Create("WorldMapRing");
    ringRoot->SetActive(false);
    ringRoot->AddComponent<WorldMapOpener>();
    auto* trigger = GameObject::Create("Ring", ringRoot)->AddComponent<WorldMapTrigger>();
    ringRoot->SetActive(true);
    ASSERT_NE(trigger->opener.Get(), nullptr) << "the opener is found among the parents";
    int opened = 0;
    auto token = bus->OnWorldMapOpen.Add([&] { ++opened; });
    auto stand = [&](int steps, bool moving) {
        for (int i = 0; i < steps; ++i) trigger->RingStay(0.02f, moving);
    };
    trigger->RingEnter();
    stand(200, true);
    EXPECT_EQ(opened, 0) << "moving on the ring";
    stand(45, false);
    EXPECT_EQ(opened, 0) << "0.9 s";
    stand(6, false);  // a second of steps summed in floats falls a hair short of it
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(PlayerData::CurrentLevel(), -1);
    EXPECT_TRUE(std::filesystem::exists(SavingLoadingManager::SavePath())) << "leaving for the map saves";
    stand(100, false);
    EXPECT_EQ(opened, 1) << "once per visit";
    trigger->RingExit();
    trigger->RingEnter();
    stand(51, false);
    EXPECT_EQ(opened, 2);
    bus->OnWorldMapOpen.Remove(token);
}

}  // namespace
}  // namespace game
