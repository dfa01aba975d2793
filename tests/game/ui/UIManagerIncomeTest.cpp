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

class UIManagerIncomeTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        bus = std::make_unique<BusSystem>();
        token = bus->OnAddCash.Add([this](int v) { credited.push_back(v); });
        GameObject* o = GameObject::Create("UI");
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
    PassiveIncomeLevelManager::OnPassiveIncomeUpdate().Invoke(12.9f);
    EXPECT_EQ(ui->passiveIncomeText->text, "12/min");
}

TEST_F(UIManagerIncomeTest, RewardsAreTenCoinsWorthAndCreditedWhenGranted) {
    struct Case {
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

// The pop-up greets a start straight into a park level. With a world map its
// home page tutorial must be over first; a game without one has no tutorial
// to finish, and the flag stays untouched for when a world map comes.
TEST_F(UIManagerIncomeTest, TheIncomePopUpGreetsADirectStartOnceThereIsNoHomePageTutorialToWaitFor) {
    struct Case {
        const char* what;
        bool worldMap;
        int tutorialFinished;  // -1: never stored
        int level;
        bool fromWorldMap;
        bool shown;
    } cases[] = {
        {"no world map, so no tutorial to wait for", false, -1, 0, false, true},
        {"no world map, a second park", false, 0, 1, false, true},
        {"the world map's tutorial still to come", true, -1, 0, false, false},
        {"the world map's tutorial not over", true, 0, 0, false, false},
        {"the world map's tutorial over", true, 1, 0, false, true},
        {"a level chosen on the world map", true, 1, 0, true, false},
        {"the world map itself", false, 1, -1, false, false},
    };
    GameObject* worldMap = GameObject::Create("WorldMapUI");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popUp->SetActive(false);
        ui->worldMapUI = c.worldMap ? worldMap : nullptr;
        if (c.tutorialFinished < 0)
            engine::Preferences::DeleteKey(Constants::IsHomePageTutorialFinished);
        else
            engine::Preferences::SetInt(Constants::IsHomePageTutorialFinished, c.tutorialFinished);
        bus->CallNewLevelLoad(c.level, c.fromWorldMap);
        EXPECT_EQ(popUp->activeSelf(), c.shown);
        EXPECT_EQ(engine::Preferences::HasKey(Constants::IsHomePageTutorialFinished), c.tutorialFinished >= 0)
            << "only the tutorial stores the flag";
    }
}

}  // namespace
}  // namespace game::test
