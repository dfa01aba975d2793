// The feeder upgrade station and its panel: rows with one button each, cash
// and video purchases, the hiring row alone until the first cash hire, the
// saved levels replayed on the events in order, and records out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>


#include "engine/base/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/RecordCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/SaveableEntity.h"
#include "game/park/FeederBuildingUI.h"
#include "game/park/FeederBuildingUpgradeEvents.h"
#include "game/park/FeederBuildingUpgrades.h"
#include "game/park/ParkContent.h"
#include "game/player/CantBuyAnimation.h"
#include "game/player/PlayerContent.h"
#include "game/player/PlayerMoneyManager.h"
#include "support/TempFolder.h"
#include "tests/game/core/CoreFixture.h"
#include "support/JsonRead.h"

namespace game::test {
namespace {

using testsupport::At;

using namespace engine;
using U = FeederBuildingUpgrades;

// Buys, replays, saves and loads feeder upgrades, mostly by calling the station's button handlers
// directly. Costs builds a track whose maxLevel equals its number of prices, so the level already
// reached is also the index of the next price. Station wires five such tracks to a panel with a
// cash and a video button each, and writes saved levels before activation. The fixture logs the
// upgrade events in raised, and Row gives the panel's view, so tests can compare level, cash,
// events and display. Videos and button cool-downs need Step to pass time. The closing test goes
// through the content loader instead.
UpgradeTrack Costs(std::vector<int> costs, float amount = 1.0f) {
    UpgradeTrack t;
    t.maxLevel = static_cast<int>(costs.size());
    for (int c : costs) t.upgradeInfos.push_back({amount, c});
    return t;
}

class FeederUpgradesTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        bus = std::make_unique<BusSystem>();
        // Writes each announced amount back into PlayerData, which is where the tests read the
        // balance.
        cashToken = bus->OnUpdateCash.Add([](int v) { PlayerData::SetCash(v); });
        GameObject::Create("Wallet")->AddComponent<PlayerMoneyManager>();
        PlayerData::SetCurrentLevel(0);
        PlayerData::SetCash(0);
        Analytics::Initialize();
        AdsSettings ads;
        // Short times that fit the 0.02 s step: Step(20) is 0.4 s and outlasts the loading,
        // Step(60) is 1.2 s and outlasts the video.
        ads.simulation.loadSeconds = 0.1;
        ads.simulation.videoSeconds = 1.0;
        AdsManager::Configure(ads);
        // The order matters: the position in this list becomes the track number in raised, from 0
        // for hiring to 4 for food capacity. Tests compare it with the station's own track
        // constants and with panel rows.
        for (auto* e : {&FeederUpgradeEvents::OnHireWorkerUpgrade, &FeederUpgradeEvents::OnWorkerSpeedUpgrade,
                        &FeederUpgradeEvents::OnWorkerCapacityUpgrade, &FeederUpgradeEvents::OnFoodProductionUpgrade,
                        &FeederUpgradeEvents::OnFoodCapacityUpgrade}) {
            // Taken before the push, so it is this event's position, and captured by value because
            // each listener needs its own.
            const int index = static_cast<int>(tokens.size());
            tokens.push_back({e, e->Add([this, index](float a) { raised.push_back({index, a}); })});
        }
    }
    void TearDown() override {
        // The events are static and the listeners hold this fixture, so one left behind would
        // write into a destroyed object on the next raise.
        for (auto& [e, t] : tokens) e->Remove(t);
        bus->OnUpdateCash.Remove(cashToken);
        AdsManager::DestroyInstance();
        CoreTest::TearDown();
    }

    Button* MakeButton(GameObject* parent, const std::string& name, Ref<Text>& label) {
        GameObject* b = GameObject::Create(name, parent);
        b->AddComponent<RectTransform>();
        b->AddComponent<Image>();
        auto* button = b->AddComponent<Button>();
        GameObject* t = GameObject::Create("Label", b);
        t->AddComponent<RectTransform>();
        label = t->AddComponent<Text>();
        return button;
    }
    // A station with tracks hire (0, 50, 100), and the others (20, 40).
    U* Station(const std::vector<int>& saved = {}) {
        GameObject* s = GameObject::Create("Station");
        s->SetActive(false);
        s->AddComponent<SaveableEntity>();
        station = s->AddComponent<U>();
        static_cast<UpgradeTrack&>(station->hireWorkerUpgrades) = Costs({0, 50, 100});
        static_cast<UpgradeTrack&>(station->workerSpeedUpgrades) = Costs({20, 40}, 0.5f);
        static_cast<UpgradeTrack&>(station->workerCapacityUpgrades) = Costs({20, 40});
        static_cast<UpgradeTrack&>(station->foodProductionUpgrades) = Costs({20, 40}, 0.1f);
        static_cast<UpgradeTrack&>(station->foodCapacityUpgrades) = Costs({20, 40}, 3.0f);
        GameObject* holder = GameObject::Create("PanelHolder", s);
        GameObject* panel = GameObject::Create("Panel", holder);
        panel->SetActive(false);
        ui = panel->AddComponent<FeederBuildingUI>();
        ui->feederBuildingUpgrades = station;
        station->hireWorkerButton = MakeButton(panel, "Hire", ui->hireWorkerCash);
        station->hireWorkerRVButton = MakeButton(panel, "HireRV", ui->hireWorkerRVCash);
        station->workerSpeedButton = MakeButton(panel, "Speed", ui->workerSpeedCash);
        station->workerSpeedRVButton = MakeButton(panel, "SpeedRV", ui->workerSpeedRVCash);
        station->workerCapacityButton = MakeButton(panel, "Carry", ui->workerCapacityCash);
        station->workerCapacityRVButton = MakeButton(panel, "CarryRV", ui->workerCapacityRVCash);
        station->foodProductionButton = MakeButton(panel, "Production", ui->foodProductionCash);
        station->foodProductionRVButton = MakeButton(panel, "ProductionRV", ui->foodProductionRVCash);
        station->foodCapacityButton = MakeButton(panel, "Capacity", ui->foodCapacityCash);
        station->foodCapacityRVButton = MakeButton(panel, "CapacityRV", ui->foodCapacityRVCash);
        if (!saved.empty()) {
            station->hireWorkerLevel = saved[0];
            station->workerSpeedLevel = saved[1];
            station->workerCapacityLevel = saved[2];
            station->foodProductionLevel = saved[3];
            station->foodCapacityLevel = saved[4];
        }
        s->SetActive(true);
        Step();
        return station;
    }
    std::string Row(int i) const { return At(station->Report(), "rows").at(i).dump(); }

    std::unique_ptr<BusSystem> bus;
    EventToken cashToken = 0;
    std::vector<std::pair<Event<float>*, EventToken>> tokens;
    std::vector<std::pair<int, float>> raised;
    U* station = nullptr;
    FeederBuildingUI* ui = nullptr;
};

TEST_F(FeederUpgradesTest, EachRowShowsOneButtonFreeThePriceTheVideoOrMax) {
    Station();
    // The level picks the price from (0, 50, 100): level 0 costs nothing and reads Free, level 1
    // costs 50. One coin short, at 49, shows the video button, and exactly 50 the cash button.
    // Level 3 has no price left, so MAX shows even without cash.
    struct Case {
        int cash;
        int hireLevel;
        std::string row;
    } cases[] = {
        {0, 0, R"({"label":"Free","visible":"cash"})"},
        {49, 1, R"({"label":"50","visible":"rv"})"},
        {50, 1, R"({"label":"50","visible":"cash"})"},
        {0, 3, R"({"label":"MAX","visible":"cash"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        PlayerData::SetCash(c.cash);
        station->hireWorkerLevel = c.hireLevel;
        // The level was set directly, not bought, so the row has to be refreshed by hand.
        station->UpdateUI();
        EXPECT_EQ(Row(0), c.row);
    }
}

TEST_F(FeederUpgradesTest, OnlyTheHiringRowUntilTheFirstCashHireThenAllFive) {
    Station();
    PlayerData::SetCash(100);
    station->OpenUI();
    // A null visible means that neither of the row's buttons is shown.
    EXPECT_EQ(Row(1), R"({"label":"","visible":null})");
    EXPECT_EQ(Row(0), R"({"label":"Free","visible":"cash"})");
    // The rows are already filled in, but the panel itself appears only after a delay.
    EXPECT_FALSE(station->IsPanelOpen());
    Step(14);  // 0.28 s
    EXPECT_TRUE(station->IsPanelOpen());

    station->HireWorkerButton();  // free
    EXPECT_EQ(PlayerData::Cash(), 100);
    // This preference, stored per park level, is what opens the other four rows; the free hire
    // counts as a cash hire and sets it.
    EXPECT_EQ(Preferences::GetInt(PreferenceKeys::FeederUpgradeOpen(0), 0), 1);
    EXPECT_EQ(station->hireWorkerLevel, 1);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, 0);
    EXPECT_EQ(Row(2), R"({"label":"20","visible":"cash"})");

    Step(30);  // past the button's cool-down
    station->WorkerSpeedButton();
    // 100 - 20 = 80: the free hire took nothing and the first speed level costs 20.
    EXPECT_EQ(PlayerData::Cash(), 80);
    EXPECT_EQ(station->workerSpeedLevel, 1);
}

// An open panel follows the cash (45 to 615 turns the video buttons into cash
// buttons and back), keeps offering the hiring row alone until the first cash
// hire, and goes when the keeper steps off the ring, even while still waiting
// to open.
TEST_F(FeederUpgradesTest, AnOpenPanelFollowsTheCashAndClosesWhenTheKeeperLeavesTheRing) {
    Station();
    Preferences::SetInt(PreferenceKeys::FeederUpgradeOpen(0), 1);
    station->hireWorkerLevel = 1;  // next hire 50
    PlayerData::SetCash(10);
    station->RingEnter();
    station->OpenUI();
    Step(14);
    ASSERT_TRUE(station->IsPanelOpen());
    EXPECT_EQ(Row(0), R"({"label":"50","visible":"rv"})");
    EXPECT_EQ(Row(1), R"({"label":"20","visible":"rv"})");
    PlayerData::SetCash(615);
    Step();
    EXPECT_EQ(Row(0), R"({"label":"50","visible":"cash"})");
    EXPECT_EQ(Row(1), R"({"label":"20","visible":"cash"})");
    PlayerData::SetCash(30);
    Step();
    EXPECT_EQ(Row(0), R"({"label":"50","visible":"rv"})");
    EXPECT_EQ(Row(1), R"({"label":"20","visible":"cash"})");

    station->RingExit();
    Step(25);  // the pop-down
    EXPECT_FALSE(station->IsPanelOpen());
    EXPECT_FALSE(ui->gameObject().activeInHierarchy());

    // Off the ring before the panel has opened: it stays shut.
    station->RingEnter();
    station->OpenUI();
    Step(5);
    station->RingExit();
    Step(25);
    EXPECT_FALSE(ui->gameObject().activeInHierarchy());

    // No cash hire yet in this park level: the cash changes which button the
    // hiring row shows, and the other rows stay hidden.
    Preferences::SetInt(PreferenceKeys::FeederUpgradeOpen(0), 0);
    PlayerData::SetCash(10);
    station->RingEnter();
    station->OpenUI();
    Step(14);
    ASSERT_TRUE(station->IsPanelOpen());
    PlayerData::SetCash(615);
    Step();
    EXPECT_EQ(Row(0), R"({"label":"50","visible":"cash"})");
    for (int row = 1; row < 5; ++row) EXPECT_EQ(Row(row), R"({"label":"","visible":null})") << row;
}

TEST_F(FeederUpgradesTest, TooLittleCashFlushesTheButtonAndBuysNothing) {
    Station();
    PlayerData::SetCash(10);
    // 10 against a price of 20: no level and no event, but the button still goes into its
    // cool-down.
    station->WorkerSpeedButton();
    EXPECT_EQ(station->workerSpeedLevel, 0);
    EXPECT_TRUE(raised.empty());
    EXPECT_NE(station->workerSpeedButton->GetComponent<CantBuyAnimation>(), nullptr);
    EXPECT_FALSE(station->workerSpeedButton->interactable);  // cooling down
    // 0.52 s, by which time the cool-down is over and the button can be pressed again.
    Step(26);
    EXPECT_TRUE(station->workerSpeedButton->interactable);
    // A balance equal to the price is enough, and it leaves exactly 0.
    PlayerData::SetCash(20);  // exactly the price
    station->WorkerSpeedButton();
    EXPECT_EQ(station->workerSpeedLevel, 1);
    EXPECT_EQ(PlayerData::Cash(), 0);
}

TEST_F(FeederUpgradesTest, AWatchedVideoBuysTheLevelAndACashBuyDuringItCannotPassTheEnd) {
    Station();
    Step(20);  // the first video loads
    PlayerData::SetCash(0);
    // Set directly, so no event is raised for it and the one in raised below belongs to the video.
    station->hireWorkerLevel = 1;  // the cash hire was made before
    station->HireWorkerRVButton();
    Step(60);
    EXPECT_EQ(station->hireWorkerLevel, 2);
    ASSERT_EQ(raised.size(), 1u);
    bool sent = false;
    for (const auto& e : analytics->Events()) sent = sent || e.placement == "foodBuildingUpgradeRV";
    EXPECT_TRUE(sent);

    // The last food capacity level is bought with cash while a video for it runs.
    Step(20);
    // One level of two is left, and both the video and the cash purchase go for it.
    station->foodCapacityLevel = 1;
    station->FoodCapacityRVButton();
    // 40 is the price of the second level, so the purchase succeeds while the video is still
    // running.
    PlayerData::SetCash(40);
    station->FoodCapacityButton();
    EXPECT_EQ(station->foodCapacityLevel, 2);
    Step(60);
    // The reward arrives with the track already full and has to leave the level at 2, not 3. The
    // limit must therefore be checked when the video ends, not just when it starts.
    EXPECT_EQ(station->foodCapacityLevel, 2);
}

TEST_F(FeederUpgradesTest, AVideoUpgradesTheTrackItWasStartedForOnceItIsWatched) {
    Station();
    Step(20);  // the first video loads
    // Called without any video asked for, it must not fall back on some default track.
    station->ApplyReward();
    EXPECT_TRUE(raised.empty()) << "no video was asked for yet";
    station->WorkerSpeedRVButton();
    station->WorkerCapacityRVButton();  // refused while the first video plays, but it overwrites rewardIndex
    EXPECT_EQ(station->rewardIndex, U::WorkerCapacity);
    Step(60);
    ASSERT_EQ(raised.size(), 1u);
    // rewardIndex names worker capacity by now, yet the reward goes to worker speed. The track has
    // to be tied to the video when it starts; reading rewardIndex at its end would upgrade the
    // wrong one.
    EXPECT_EQ(raised[0].first, U::WorkerSpeed);
    EXPECT_EQ(station->workerSpeedLevel, 1);
    EXPECT_EQ(station->workerCapacityLevel, 0);
    EXPECT_EQ(PlayerData::Cash(), 0) << "a video costs nothing";
}

TEST_F(FeederUpgradesTest, AVideoHireLeavesTheHiringRowAlone) {
    Station();
    Step(20);
    station->HireWorkerRVButton();
    Step(60);
    EXPECT_EQ(station->hireWorkerLevel, 1);
    // The level went up, but only a cash hire sets the preference, so the other rows stay closed.
    EXPECT_EQ(Preferences::GetInt(PreferenceKeys::FeederUpgradeOpen(0), 0), 0);
    station->OpenUI();
    EXPECT_EQ(Row(1), R"({"label":"","visible":null})");
}

TEST_F(FeederUpgradesTest, SavedLevelsReplayHiringFirstThenTheWorkerTracks) {
    Station({3, 2, 1, 0, 0});
    std::vector<int> order;
    for (auto& [track, amount] : raised) order.push_back(track);
    // One event per saved level: three hires, two speed, one capacity. Hiring leads because speed
    // and capacity events change workers, and raised earlier they would find none of those hires.
    EXPECT_EQ(order, (std::vector<int>{0, 0, 0, 1, 1, 2}));
}

// Each counter goes to its own field of the record and comes back from it.
TEST_F(FeederUpgradesTest, EveryLevelCounterHasItsOwnFieldInTheRecord) {
    Station({3, 2, 0, 1, 2});
    const nrbf::Value record = station->CaptureState();
    // The record is read on its own before it is restored. Two fields swapped in both directions
    // would cancel out in a round trip, but they show up here.
    const auto d = nrbf::FromRecord<U::SaveData>(record);
    EXPECT_EQ((std::vector<int>{d.hireWorkerLevel, d.workerSpeedLevel, d.workerCapacityLevel, d.foodProductionLevel,
                                d.foodCapacityLevel}),
              (std::vector<int>{3, 2, 0, 1, 2}));
    // Clears what the restore has to bring back; worker capacity is left out because its level is
    // already 0.
    station->hireWorkerLevel = station->workerSpeedLevel = station->foodProductionLevel = station->foodCapacityLevel = 0;
    station->RestoreState(record);
    EXPECT_EQ((std::vector<int>{station->hireWorkerLevel, station->workerSpeedLevel, station->workerCapacityLevel,
                                station->foodProductionLevel, station->foodCapacityLevel}),
              (std::vector<int>{3, 2, 0, 1, 2}));
}

TEST_F(FeederUpgradesTest, SavedLevelsBeyondATrackAreClampedToIt) {
    std::vector<std::string> errors;
    {
        // The clamping happens while the station starts, so the capture has to surround the whole
        // Station call. The lines are copied out before it ends.
        LogCapture capture;
        Station({7, -2, 2, 9, 0});
        for (const auto& l : capture.Lines()) errors.push_back(l.text);
    }
    EXPECT_EQ(station->hireWorkerLevel, 3);
    EXPECT_EQ(station->workerSpeedLevel, 0);
    EXPECT_EQ(station->foodProductionLevel, 2);
    // One error for each level out of range: 7 becomes 3, -2 becomes 0 and 9 becomes 2. The 2 and
    // the 0 are valid and log nothing.
    EXPECT_EQ(errors.size(), 3u);
    // The replay uses the clamped levels: 3 hires, 2 worker capacity and 2 production, with
    // nothing for the two tracks at 0.
    EXPECT_EQ(raised.size(), 3u + 2u + 2u);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A level priced below zero would pay the keeper for buying it, and a
// negative level count means nothing: both refused where the content
// authors them.
TEST(FeederUpgradesContentTest, ANegativeCostOrLevelCountIsAContentError) {
    namespace fs = std::filesystem;
    // In the first case only the second price is negative, so every entry of the list has to be
    // checked, not just the first.
    struct Case {
        const char* track;
        const char* field;
    } cases[] = {
        {R"({"maxLevel": 2, "upgradeInfos": [{"amount": 1, "cost": 10}, {"amount": 1, "cost": -5}]})", "upgradeInfos"},
        {R"({"maxLevel": -1, "upgradeInfos": []})", "maxLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        testsupport::TempFolder folder;
        const fs::path& root = folder.Path();
        fs::create_directories(root / "templates");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the loader reads it.
        std::ofstream(root / "templates/Station.json")
            << R"({"name": "Station", "components": [{"type": "FeederBuildingUpgrades", "workerSpeedUpgrades": )"
            << c.track << "}]}";
        ComponentRegistry registry;
        RegisterPlayerContent(registry);
        RegisterParkContent(registry);
        ContentLoader loader(root, registry);
        try {
            loader.LoadTemplate("templates/Station.json");
            // Reached only if nothing was thrown. It marks the test as failed but lets the loop go
            // on to the next case.
            ADD_FAILURE() << "expected a content error";
        } catch (const ContentError& e) {
            std::string what = e.what();
            // The message has to name both the file and the field, so that a content author can
            // find the mistake.
            EXPECT_NE(what.find("templates/Station.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace game::test
