// The main interface's part in passive income and rewards: the rate text,
// the income pop-up on a direct start, and rewards credited when granted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/FakeWallClock.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveableEntity.h"
#include "game/progression/PassiveIncomeLevelManager.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/progression/PopUpTimerFinishedUI.h"
#include "game/progression/RewardChest.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// Raises income, reward and level-load events and checks how the UIManager answers them. Rewards
// come back over the bus as OnAddCash calls, which the fixture collects in credited. The bus has
// to exist before the interface is created and outlive the world that holds it.
class UIManagerIncomeTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        bus = std::make_unique<BusSystem>();
        token = bus->OnAddCash.Add([this](int v) { credited.push_back(v); });
        GameObject* o = GameObject::Create("UI");
        // Inactive until the text and the pop-up are assigned, so the interface does not come up
        // without them.
        o->SetActive(false);
        ui = o->AddComponent<UIManager>();
        ui->passiveIncomeText = GameObject::Create("Income", o)->AddComponent<engine::Text>();
        popUp = GameObject::Create("PopUp", o);
        popUp->SetActive(false);
        ui->passiveIncomePopUp = popUp;
        o->SetActive(true);
        Step();
    }
    void TearDown() override {
        // The handler goes first, then the world with the interface in it, and the bus last, so
        // objects being destroyed still find a bus.
        bus->OnAddCash.Remove(token);
        world.reset();
        bus.reset();
        CoreTest::TearDown();
    }
    std::unique_ptr<BusSystem> bus;
    engine::EventToken token = 0;
    UIManager* ui = nullptr;
    GameObject* popUp = nullptr;
    std::vector<int> credited;
};

TEST_F(UIManagerIncomeTest, TheRateIsShownPerMinuteTruncated) {
    // 12.9 tells truncation from rounding, which would give 13.
    PassiveIncomeLevelManager::OnPassiveIncomeUpdate().Invoke(12.9f);
    EXPECT_EQ(ui->passiveIncomeText->text, "12/min");
}

TEST_F(UIManagerIncomeTest, RewardsAreTenCoinsWorthAndCreditedWhenGranted) {
    struct Case {
        // The reward is split into ten coins of equal whole worth and the remainder is dropped: 25
        // / 10 is 2, so 20 is credited; 255 / 10 is 25, so 250.
        int reward, credit;
    } cases[] = {{25, 20}, {100, 100}, {255, 250}};
    for (const Case& c : cases) {
        credited.clear();
        RewardChest::GetRewards().Invoke({0, 0, 0}, c.reward);
        EXPECT_EQ(credited, std::vector<int>{c.credit}) << c.reward << ": all of it at once, before any coin lands";
    }
    credited.clear();
    PopUpTimerFinishedUI::GetRewards().Invoke({0, 0, 0}, 900);
    EXPECT_EQ(credited, std::vector<int>{900});
}

// After the world map's home page tutorial a start straight into a park
// level is greeted with the pop-up; a level chosen on the map is not.
TEST_F(UIManagerIncomeTest, TheIncomePopUpGreetsOnlyADirectStartAfterTheHomePageTutorial) {
    ui->worldMapUI = GameObject::Create("WorldMapUI");
    bus->CallNewLevelLoad(0, false);
    EXPECT_FALSE(popUp->activeSelf()) << "the home page tutorial is not finished";
    engine::Preferences::SetInt(Constants::IsHomePageTutorialFinished, 1);
    bus->CallNewLevelLoad(0, true);
    EXPECT_FALSE(popUp->activeSelf()) << "a level chosen on the world map";
    bus->CallNewLevelLoad(0, false);
    EXPECT_TRUE(popUp->activeSelf());
}

// Without a world map no home page tutorial will ever end, so the pop-up
// offers the income itself whenever a period has finished: at a start and
// during play, once per period, and again after a level load if it was closed
// unpaid. The tutorial's flag is never written.
TEST_F(UIManagerIncomeTest, WithoutAWorldMapAFinishedPeriodIsOfferedOncePerPeriod) {
    auto clock = engine::WallClock::UseFake(engine::DateTime::FromCivil(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
    GameObject* income = GameObject::Create("PassiveIncome");
    income->AddComponent<SaveableEntity>()->_id.Value = "passive-income";
    auto* timers = income->AddComponent<PassiveIncomeTimerManager>();
    PlayerData::SetCurrentLevel(0);
    bus->CallNewLevelLoad(0, false);
    Step(3);
    EXPECT_FALSE(popUp->activeSelf()) << "nothing to collect yet: a first start is not covered by the pop-up";

    timers->ResetTimer(0);
    clock->Advance(1799);
    Step(3);
    EXPECT_FALSE(popUp->activeSelf());
    clock->Advance(2);
    Step();
    EXPECT_TRUE(popUp->activeSelf()) << "the period finished during play";

    popUp->SetActive(false);  // closed unpaid
    Step(3);
    EXPECT_FALSE(popUp->activeSelf()) << "offered once";
    bus->CallNewLevelLoad(0, false);
    Step();
    EXPECT_TRUE(popUp->activeSelf()) << "offered again at the next start";

    popUp->SetActive(false);
    timers->ResetTimer(0);  // collected: the next period runs
    Step(3);
    clock->Advance(1801);
    Step();
    EXPECT_TRUE(popUp->activeSelf()) << "the next period is offered in its turn";

    // A level that is not bought does not call for the pop-up.
    popUp->SetActive(false);
    timers->ResetTimer(0);
    timers->GetTimer(1);
    timers->ResetTimer(1);
    clock->Advance(1801);
    timers->ResetTimer(0);
    Step(3);
    EXPECT_FALSE(popUp->activeSelf()) << "park 2 is not bought";
    EXPECT_FALSE(engine::Preferences::HasKey(Constants::IsHomePageTutorialFinished));
    engine::WallClock::UseReal();
}

}  // namespace
}  // namespace game::test
