// The enclosure level-up panel: shown 1.5 s after a purchase or level-up,
// "OK" for a new species, "Claim Reward" paying the level's bonus once (shown
// as ten interface coins), panels that arrive while one is open wait their
// turn, and a bonus earned but not claimed is offered again after a restart.
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "game/park/EnclosureLevelUpUI.h"
#include "game/ui/UIManager.h"
#include "tests/game/park/EnclosureScene.h"

namespace game::test {
namespace {

class LevelUpPanelTest : public EnclosureScene {
protected:
    void SetUp() override {
        Ground();
        MakeUi();
        bus->OnAddCash.Add([this](int amount) { paid.push_back(amount); });
    }
    // The interface as a start makes it: no panel open, none waiting.
    void MakeUi() {
        ui = GameObject::Create("UI");
        ui->SetActive(false);
        uiManager = ui->AddComponent<UIManager>();
        panelObject = GameObject::Create("LevelUpPanel", ui);
        panel = panelObject->AddComponent<EnclosureLevelUpUI>();
        panel->levelTMP = GameObject::Create("Level", panelObject)->AddComponent<Text>();
        panel->dinoNameTMP = GameObject::Create("Name", panelObject)->AddComponent<Text>();
        panel->buttonText = GameObject::Create("ButtonText", panelObject)->AddComponent<Text>();
        panel->backgroundImage = GameObject::Create("Background", panelObject)->AddComponent<Image>();
        panel->claimRewardButton = GameObject::Create("Claim", panelObject)->AddComponent<Button>();
        panel->newDino = "panel_new";
        panel->levelUp = "panel_level";
        panelObject->SetActive(false);
        uiManager->enclosureLevelUpPanel = panelObject;
        ui->SetActive(true);
    }
    // The game closed and started again: the pen comes back from its record
    // (the preferences stay), the interface anew.
    Pen Restart(Pen& pen, const std::string& name, int caught, int level, DinosaurType type) {
        world.Destroy(pen.object);
        world.Destroy(ui);
        Run(0.05);
        MakeUi();
        Saved(name, 0, caught, level);
        Pen again = MakePen(name, {0, 0, 10}, type);
        Wake(again);
        return again;
    }
    Pen PenAt(const std::string& name, int level, DinosaurType type) {
        Saved(name, 0, 0, level);
        Pen p = MakePen(name, {0, 0, 10}, type);
        Wake(p);
        return p;
    }
    int Paid() const {
        int sum = 0;
        for (int p : paid) sum += p;
        return sum;
    }

    GameObject* ui = nullptr;
    UIManager* uiManager = nullptr;
    GameObject* panelObject = nullptr;
    EnclosureLevelUpUI* panel = nullptr;
    std::vector<int> paid;
};

TEST_F(LevelUpPanelTest, ABoughtEnclosureGreetsItsSpeciesAfterOneAndAHalfSecondsAndPaysNothing) {
    Pen pen = PenAt("Pen", 0, DinosaurType::Stegosaurus);
    pen.enclosure->OnPurchase();
    // 1.4 s is still inside the 1.5 s delay; the further 0.2 s makes 1.6 s and crosses it.
    Run(1.4);
    EXPECT_FALSE(panelObject->activeSelf());
    Run(0.2);
    ASSERT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(panel->buttonText->text, "OK");
    EXPECT_EQ(panel->levelTMP->text, "1");
    EXPECT_EQ(panel->dinoNameTMP->text, "Stegosaurus");
    EXPECT_EQ(panel->backgroundImage->sprite, "panel_new");
    panel->claimRewardButton->Click();
    Run(0.6);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_TRUE(paid.empty());
}

TEST_F(LevelUpPanelTest, ALevelUpPaysItsBonusOnceHoweverOftenTheButtonIsPressed) {
    Pen pen = PenAt("Pen", 2, DinosaurType::TRex);  // levelUpBonus {100, 250, 500}
    Enclosure::OnLevelUp().Invoke(pen.enclosure);
    Run(1.6);
    ASSERT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(panel->buttonText->text, "Claim Reward");
    EXPECT_EQ(panel->levelTMP->text, "3");
    EXPECT_EQ(panel->reward, 250);
    EXPECT_EQ(panel->backgroundImage->sprite, "panel_level");
    panel->claimRewardButton->Click();
    panel->claimRewardButton->Click();
    panel->ClaimRewardButton();
    Run(0.6);
    // Credited whole at the claim (the ten coins only show it), so a kill
    // while they fly loses none of it.
    EXPECT_EQ(paid, std::vector<int>{250});
    EXPECT_FALSE(panel->claimRewardButton->interactable);
}

TEST_F(LevelUpPanelTest, PanelsArrivingWhileOneIsOpenAreShownInTurn) {
    Pen first = PenAt("First", 1, DinosaurType::Stegosaurus);
    Pen second = PenAt("Second", 2, DinosaurType::Triceratops);
    Pen third = PenAt("Third", 0, DinosaurType::TRex);
    // All three are raised with no time between them, so their delays overlap and two have to
    // wait.
    Enclosure::OnLevelUp().Invoke(first.enclosure);
    Enclosure::OnLevelUp().Invoke(second.enclosure);
    Enclosure::OnLevelUp().Invoke(third.enclosure);
    Run(1.6);
    EXPECT_EQ(panel->dinoNameTMP->text, "Stegosaurus");
    panel->claimRewardButton->Click();
    Run(0.6);
    // The next panel is up 0.6 s after the click, so a waiting panel does not go through the 1.5 s
    // delay again.
    ASSERT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(panel->dinoNameTMP->text, "Triceratops");
    EXPECT_TRUE(panel->claimRewardButton->interactable);
    panel->claimRewardButton->Click();
    Run(0.6);
    EXPECT_EQ(panel->dinoNameTMP->text, "TRex");
    // Raised as a level-up too, but the pen is at level 0, so it is treated as a new species.
    EXPECT_EQ(panel->buttonText->text, "OK");
    panel->claimRewardButton->Click();
    Run(0.6);
    EXPECT_FALSE(panelObject->activeSelf());
    // Level 1 pays 100, level 2 pays 250 and level 0 adds nothing.
    EXPECT_EQ(Paid(), 100 + 250);
}

// A bonus earned by a level-up and not claimed when the game closed is
// offered again on the next start, paid once, and never again after.
TEST_F(LevelUpPanelTest, ABonusNotClaimedWhenTheGameClosedIsOfferedAgainAndPaidOnce) {
    Pen pen = PenAt("Pen", 0, DinosaurType::Stegosaurus);  // dinoLevels {3, 6, 10}, levelUpBonus {100, 250, 500}
    pen.enclosure->SetCatchedDinosaurCount(3);
    pen.enclosure->CheckLevel();
    Run(1.6);
    ASSERT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(panel->reward, 100);

    Pen again = Restart(pen, "Pen", 3, 1, DinosaurType::Stegosaurus);
    Run(1.6);
    ASSERT_TRUE(panelObject->activeSelf()) << "the unclaimed bonus is offered again";
    EXPECT_EQ(panel->buttonText->text, "Claim Reward");
    EXPECT_EQ(panel->levelTMP->text, "2");
    EXPECT_EQ(panel->reward, 100);
    panel->claimRewardButton->Click();
    Run(0.6);
    EXPECT_EQ(paid, std::vector<int>{100});

    Pen third = Restart(again, "Pen", 3, 1, DinosaurType::Stegosaurus);
    Run(2.0);
    EXPECT_FALSE(panelObject->activeSelf()) << "claimed once, offered no more";
    EXPECT_EQ(paid, std::vector<int>{100});
}

// Two level-ups before the first panel is claimed: each level's own bonus,
// lowest first, even when the second comes back only after a restart.
TEST_F(LevelUpPanelTest, TwoBonusesOwedArePaidLevelByLevel) {
    Pen pen = PenAt("Pen", 0, DinosaurType::Stegosaurus);
    pen.enclosure->SetCatchedDinosaurCount(3);
    pen.enclosure->CheckLevel();
    pen.enclosure->SetCatchedDinosaurCount(6);
    pen.enclosure->CheckLevel();
    Run(1.6);
    EXPECT_EQ(panel->levelTMP->text, "2");
    EXPECT_EQ(panel->reward, 100);
    panel->claimRewardButton->Click();
    Run(0.6);
    Pen again = Restart(pen, "Pen", 6, 2, DinosaurType::Stegosaurus);
    Run(1.6);
    ASSERT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(panel->levelTMP->text, "3");
    EXPECT_EQ(panel->reward, 250);
    panel->claimRewardButton->Click();
    Run(0.6);
    EXPECT_EQ(paid, (std::vector<int>{100, 250}));
}

}  // namespace
}  // namespace game::test
