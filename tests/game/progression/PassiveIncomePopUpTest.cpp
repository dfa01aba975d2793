// The in-game passive income pop-up: its rows, the two amounts, the late
// plain button, the countdown text, and that a period is paid only once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/FakeWallClock.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/progression/PassiveIncomeData.h"
#include "game/progression/PassiveIncomePopUp.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/progression/PopUpTimerFinishedUI.h"
#include "game/progression/PopUpTimerNotFinishedUI.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {
namespace {

using engine::DateTime;
using engine::GameObject;

// Sets up saves, income data, timers and a pop-up with two rows, each holding a collect part and a
// countdown part. Payments arrive through the rewards event and are listed in paid.
class PopUpTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Periods run on the wall clock, so the tests jump half an hour by advancing this fake
        // one, while Step moves frames and videos.
        clock = engine::WallClock::UseFake(DateTime::FromCivil(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        engine::AdsSettings settings;
        // Loading and video together take 1.1 s, which is why the tests wait 60 steps, or 1.2 s,
        // for a reward.
        settings.simulation.loadSeconds = 0.1;
        settings.simulation.videoSeconds = 1.0;
        engine::AdsManager::Configure(settings);
        engine::Analytics::Initialize();
        GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        GameObject* income = GameObject::Create("PassiveIncome");
        income->AddComponent<SaveableEntity>()->_id.Value = "passive-income";
        data = income->AddComponent<PassiveIncomeData>();
        timers = income->AddComponent<PassiveIncomeTimerManager>();
        token = PopUpTimerFinishedUI::GetRewards().Add([this](glm::vec3, int amount) { paid.push_back(amount); });
        Step(10);

        GameObject* popUpObject = GameObject::Create("PopUp");
        // Kept inactive while its rows and buttons are wired, so it first becomes active in Open
        // with everything in place.
        popUpObject->SetActive(false);
        popUp = popUpObject->AddComponent<PassiveIncomePopUp>();
        GameObject* rows = GameObject::Create("Rows", popUpObject);
        popUp->levelParent = rows;
        for (int i = 0; i < 2; ++i) {
            GameObject* row = GameObject::Create("Level" + std::to_string(i), rows);
            row->AddComponent<PopUpLevel>();
            GameObject* collectObject = GameObject::Create("Collect", row);
            auto* c = collectObject->AddComponent<PopUpTimerFinishedUI>();
            c->rvButton = GameObject::Create("RV", collectObject)->AddComponent<engine::Button>();
            c->rvButtonCash = GameObject::Create("Cash", &c->rvButton->gameObject())->AddComponent<engine::Text>();
            c->notRVButton = GameObject::Create("Plain", collectObject)->AddComponent<engine::Button>();
            c->notRVButtonCash = GameObject::Create("Cash", &c->notRVButton->gameObject())->AddComponent<engine::Text>();
            GameObject* countdownObject = GameObject::Create("Countdown", row);
            auto* n = countdownObject->AddComponent<PopUpTimerNotFinishedUI>();
            n->timerCountText = GameObject::Create("Text", countdownObject)->AddComponent<engine::Text>();
            collect.push_back(c);
            countdown.push_back(n);
        }
    }
    void TearDown() override {
        // The event is static and its handler captures this fixture, so leaving it subscribed
        // would let a later payment call into a dead object.
        PopUpTimerFinishedUI::GetRewards().Remove(token);
        // Also static: a test that marks levels as bought would otherwise change the rows of the
        // next one.
        PassiveIncomePopUp::IsLevelPurchased() = nullptr;
        engine::AdsManager::DestroyInstance();
        CoreTest::TearDown();
        // Comes last, so the objects torn down before it still see the fake clock.
        engine::WallClock::UseReal();
    }
    // Restarts the level's timer and jumps 1800 s, one whole period. The timer must count as
    // finished without a step.
    void FinishPeriod(int level) {
        timers->ResetTimer(level);
        clock->Advance(1800);
        ASSERT_TRUE(timers->GetTimer(level).Finished.load());
    }
    void Open() {
        popUp->gameObject().SetActive(true);
        Step();
    }
    // Takes the parents into account, so a part inside a hidden row counts as not shown.
    bool Shown(engine::Component* c) { return c->gameObject().activeInHierarchy(); }

    std::shared_ptr<engine::FakeWallClock> clock;
    PassiveIncomeData* data = nullptr;
    PassiveIncomeTimerManager* timers = nullptr;
    PassiveIncomePopUp* popUp = nullptr;
    std::vector<PopUpTimerFinishedUI*> collect;
    std::vector<PopUpTimerNotFinishedUI*> countdown;
    std::vector<int> paid;
    engine::EventToken token = 0;
};

// The plain amount is a third of the rounded one, with the fraction cut: 834.5 becomes 800, and
// 800 / 3 gives 266. 850 lies halfway and goes up to 900, which gives 300.
TEST_F(PopUpTest, AmountsRoundToTheHundredAndThePlainButtonPaysAThird) {
    struct Case {
        float period;
        const char* video;
        const char* plain;
    } cases[] = {{834.5f, "800 $", "GET 266 $"}, {850.0f, "900 $", "GET 300 $"}, {0.0f, "0 $", "GET 0 $"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        data->AddData("0", c.period);
        FinishPeriod(0);
        Open();
        EXPECT_EQ(collect[0]->rvButtonCash->text, c.video);
        EXPECT_EQ(collect[0]->notRVButtonCash->text, c.plain);
        // Closed again so that the next pass opens the pop-up afresh and its texts are written
        // from the new amount.
        popUp->gameObject().SetActive(false);
    }
}

TEST_F(PopUpTest, RowsFollowBoughtLevelsAndFinishedPeriods) {
    Open();
    EXPECT_TRUE(Shown(countdown[0])) << "row 0 is always shown; a timer never started counts down";
    EXPECT_FALSE(Shown(collect[0]));
    EXPECT_FALSE(collect[1]->gameObject().activeInHierarchy() || countdown[1]->gameObject().activeInHierarchy())
        << "a level not bought has no row";

    PassiveIncomePopUp::IsLevelPurchased() = [](int) { return true; };
    timers->ResetTimer(1);
    // The pop-up is already open, so the newly bought row needs this call to appear.
    popUp->UpdateUI();
    Step();
    EXPECT_TRUE(Shown(countdown[1]));
    // A fresh period has 30 minutes, and one frame less already reads as 29 minutes 59 seconds.
    EXPECT_EQ(countdown[1]->timerCountText->text, "29 m : 59 s ") << "the frame's duration is taken off first";
    clock->Advance(1800);
    Step();
    EXPECT_TRUE(Shown(collect[1])) << "the countdown switches to collecting once the period finished";
}

TEST_F(PopUpTest, CountdownTextShowsMinutesAndSecondsOfWhatIsLeftAfterTheFrame) {
    // Fractions of a second are cut, not rounded: 75.48 shows 15 seconds and 74.98 shows 14.
    EXPECT_EQ(PopUpTimerNotFinishedUI::CountdownText(75.5 - 0.02), "01 m : 15 s ");
    EXPECT_EQ(PopUpTimerNotFinishedUI::CountdownText(75.0 - 0.02), "01 m : 14 s ");
    EXPECT_EQ(PopUpTimerNotFinishedUI::CountdownText(29 * 60 + 5), "29 m : 05 s ");
    EXPECT_EQ(PopUpTimerNotFinishedUI::CountdownText(0), "00 m : 00 s ");
}

TEST_F(PopUpTest, ThePlainButtonAppearsAfterTwoSecondsAndPaysThePeriodOnce) {
    data->AddData("0", 834.5f);
    FinishPeriod(0);
    Open();
    EXPECT_TRUE(Shown(collect[0]->rvButton.Get()));
    EXPECT_FALSE(Shown(collect[0]->notRVButton.Get()));
    // Opening took one step as well, so 96 steps or 1.92 s have passed, just short of the two
    // seconds.
    Step(95);  // 1.9 s
    EXPECT_FALSE(Shown(collect[0]->notRVButton.Get()));
    Step(10);
    EXPECT_TRUE(Shown(collect[0]->notRVButton.Get()));

    collect[0]->NotRVButtonClick();
    EXPECT_EQ(paid, std::vector<int>{266});
    EXPECT_FALSE(timers->GetTimer(0).Finished.load());
    EXPECT_NEAR(timers->GetTimeLeft(0), 1800.0, 1e-3) << "collecting starts the next period";
    // The first click restarted the timer, so this one finds no finished period and pays nothing.
    collect[0]->NotRVButtonClick();
    EXPECT_EQ(paid.size(), 1u) << "a period is paid once";
    Step();
    // After the step the row has gone back to its countdown, now for the next period.
    EXPECT_TRUE(Shown(countdown[0]));
}

TEST_F(PopUpTest, AVideoPaysTheRoundedAmountUnlessThePeriodWasAlreadyPaid) {
    data->AddData("0", 850.0f);
    FinishPeriod(0);
    Open();
    collect[0]->RVButtonClick();
    Step(60);
    EXPECT_EQ(paid, std::vector<int>{900});
    EXPECT_FALSE(analytics->Events().empty()) << "the reward is recorded";

    // A video, then the plain button before the video's success: one payment.
    FinishPeriod(0);
    // The row went over to its countdown after the first payment, so it has to be refreshed to
    // offer collecting again.
    popUp->UpdateUI();
    // 2.2 s, long enough for the plain button to appear a second time.
    Step(110);
    collect[0]->RVButtonClick();
    // This click pays 300 and starts the next period while the video is still running. When the
    // video succeeds the period is no longer finished, so its 900 is not added.
    collect[0]->NotRVButtonClick();
    Step(60);
    EXPECT_EQ(paid, (std::vector<int>{900, 300}));
}

TEST_F(PopUpTest, AVideoThatEndsAfterThePopUpIsGoneTouchesNothing) {
    data->AddData("0", 850.0f);
    FinishPeriod(0);
    Open();
    collect[0]->RVButtonClick();
    // The video outlives the row that asked for it, so its success must not reach into the
    // destroyed pop-up.
    world->Destroy(&popUp->gameObject());
    Step(60);
    EXPECT_TRUE(paid.empty());
    // Nothing was paid, so the timer must not be restarted either, or the player would lose the
    // period's income.
    EXPECT_TRUE(timers->GetTimer(0).Finished.load()) << "the period waits to be collected";
}

}  // namespace
}  // namespace game::test
