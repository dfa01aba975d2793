// The main interface's part in passive income and rewards: the rate text,
// the income pop-up on a direct start, and rewards credited when granted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/progression/PassiveIncomeLevelManager.h"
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

TEST_F(UIManagerIncomeTest, TheIncomePopUpGreetsOnlyADirectStartAfterTheHomePageTutorial) {
    // The second argument is false for a direct start and true for a level picked on the world
    // map.
    bus->CallNewLevelLoad(0, false);
    EXPECT_FALSE(popUp->activeSelf()) << "the home page tutorial is not finished";
    engine::Preferences::SetInt(Constants::IsHomePageTutorialFinished, 1);
    bus->CallNewLevelLoad(0, true);
    EXPECT_FALSE(popUp->activeSelf()) << "a level chosen on the world map";
    // The case that opens the pop-up comes last, as nothing in the test closes it again.
    bus->CallNewLevelLoad(0, false);
    EXPECT_TRUE(popUp->activeSelf());
}

}  // namespace
}  // namespace game::test
