// Alpha lairs: discovery starts a wall-clock countdown that survives
// restarts; at zero the alpha comes out once, is announced once and queued
// at the navigation once, whether the game ran through the opening or was
// closed across it; taming it marks the lair caught for good.
#include <string>
#include <vector>

#include "WorldScene.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/world/LairUI.h"
#include "game/world/NavigationUI.h"
#include "game/world/SpecialDinoLair.h"
#include "game/world/SpecialDinoSpawnUI.h"

namespace game::test {
namespace {

class LairTest : public WorldScene {
protected:
    void SetUp() override {
        WorldScene::SetUp();
        arrived = SpecialDinoLair::OnTimerEnd().Add([this](SpecialDinoLair& l) { arrivals.push_back(l.dinoName); });
    }
    void TearDown() override {
        SpecialDinoLair::OnTimerEnd().Remove(arrived);
        WorldScene::TearDown();
    }
    void Boot() override {
        WorldScene::Boot();
        nav = GameObject::Create("Navigation")->AddComponent<NavigationUI>();
    }
    // The lair and its alpha beside it, as a level places them.
    SpecialDinoLair* MakeLair(float seconds = 3600.0f, SpecialDinosaurType kind = SpecialDinosaurType::Trex) {
        GameObject* den = GameObject::Create("TrexDen", level);
        SpecialDinoLair* lair = Landmark<SpecialDinoLair>("TrexLair", 0, den);
        lair->gameObject().AddComponent<SaveableEntity>()->_id.Value = "lair-1";
        lair->timeInSeconds = seconds;
        lair->dinoName = "T-Rex";
        GameObject* ui = GameObject::Create("Countdown", &lair->gameObject());
        ui->AddComponent<LairUI>()->timerTMPRO = GameObject::Create("Time", ui)->AddComponent<engine::Text>();
        GameObject* alpha = GameObject::Create("AlphaTrex", den);
        Dinosaur* dino = alpha->AddComponent<Dinosaur>();
        dino->baseData = &species;
        dino->isSpecialDino = true;
        dino->specialDinoType = kind;
        lair->dinosaur = dino;
        Show(lair);
        return lair;
    }
    Dinosaur* AlphaOf(SpecialDinoLair* lair) const { return lair->dinosaur.Get(); }
    bool AlphaOut(SpecialDinoLair* lair) const { return AlphaOf(lair)->gameObject().activeSelf(); }
    std::string Countdown(SpecialDinoLair* lair) const {
        return lair->lairUI && lair->lairUI->gameObject().activeSelf() ? lair->lairUI->timerTMPRO->text : "(hidden)";
    }
    size_t Queued() const { return nav->targetQueue.size(); }

    DinosaurData species;
    NavigationUI* nav = nullptr;
    std::vector<std::string> arrivals;
    engine::EventToken arrived = 0;
};

TEST_F(LairTest, TheCountdownShownRunsOnTheWallClockFromDiscoveryToArrival) {
    SpecialDinoLair* lair = MakeLair(3600);
    Run(0.1);
    EXPECT_FALSE(AlphaOut(lair)) << "hidden until it arrives";
    EXPECT_EQ(Countdown(lair), "(hidden)");
    lair->OnTriggerEnter(*keeper);
    Run(0.6);
    EXPECT_TRUE(lair->startTimer);
    EXPECT_EQ(Countdown(lair), "00 h 59 m 59 s ");
    Run(1800);
    EXPECT_EQ(Countdown(lair), "00 h 29 m 59 s ");
    EXPECT_FALSE(AlphaOut(lair));
    Run(1800);
    EXPECT_TRUE(AlphaOut(lair)) << "an hour after the discovery";
    EXPECT_EQ(Countdown(lair), "(hidden)");
    EXPECT_EQ(arrivals, std::vector<std::string>{"T-Rex"});
    EXPECT_EQ(Queued(), 1u);
    EXPECT_EQ(nav->targetQueue.front().Get(), AlphaOf(lair));
    Run(5);
    EXPECT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(Queued(), 1u);
}

// Frames stop while the phone is away; the opening time does not.
TEST_F(LairTest, AClockThatJumpsAheadOpensTheLairWithoutWaitingForFrames) {
    SpecialDinoLair* lair = MakeLair(3600);
    Run(0.1);
    lair->OnTriggerEnter(*keeper);
    Run(1);
    clock->Advance(3600);
    Run(0.1);
    EXPECT_TRUE(AlphaOut(lair));
    EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(LairTest, AClockSetBackNeverShowsMoreThanTheWholeCountdown) {
    SpecialDinoLair* lair = MakeLair(600);
    Run(0.1);
    lair->OnTriggerEnter(*keeper);
    Run(1);
    clock->Set(clock->UtcNow().AddSeconds(-7200));
    Run(0.1);
    EXPECT_LE(lair->timer, 600.0f);
    EXPECT_EQ(Countdown(lair), "00 h 09 m 59 s ");
}

struct RestartCase {
    const char* what;
    double away;         // seconds closed, counted from the discovery
    bool out;            // the alpha waits outside on the next start
};
class LairRestartTest : public LairTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(LairRestartTest, ClosingDuringTheCountdownKeepsTheOpeningTime) {
    SpecialDinoLair* lair = MakeLair(3600);
    Run(0.1);
    lair->OnTriggerEnter(*keeper);
    Run(1);
    Restart(GetParam().away - 1);
    SpecialDinoLair* again = MakeLair(3600);
    EXPECT_TRUE(again->IsDiscovered());
    Run(0.1);
    EXPECT_EQ(AlphaOut(again), GetParam().out);
    if (GetParam().out) {
        EXPECT_EQ(arrivals, std::vector<std::string>{"T-Rex"}) << "announced when the game sees it arrive";
        EXPECT_EQ(Queued(), 1u);
    } else {
        EXPECT_TRUE(arrivals.empty());
        EXPECT_EQ(Countdown(again), "00 h 30 m 00 s ") << "1799.6 s after the discovery";
    }
    Run(1);
    EXPECT_LE(arrivals.size(), 1u);
    EXPECT_LE(Queued(), 1u) << "never queued twice";
}
INSTANTIATE_TEST_SUITE_P(Away, LairRestartTest,
                         ::testing::Values(RestartCase{"half the countdown", 1800, false},
                                           RestartCase{"past the opening", 3700, true}));

TEST_F(LairTest, AnAlphaLeftUntamedWaitsOutsideAgainAndIsQueuedOnce) {
    SpecialDinoLair* lair = MakeLair(60);
    Run(0.1);
    lair->OnTriggerEnter(*keeper);
    Run(62);
    ASSERT_TRUE(AlphaOut(lair));
    Restart(30);
    SpecialDinoLair* again = MakeLair(60);
    Run(1);
    EXPECT_TRUE(AlphaOut(again));
    EXPECT_EQ(Queued(), 1u);
    EXPECT_EQ(arrivals.size(), 1u) << "the arrival was announced before the restart only";
}

TEST_F(LairTest, TamingTheAlphaMarksTheLairCaughtForGood) {
    SpecialDinoLair* lair = MakeLair(60);
    Run(0.1);
    lair->OnTriggerEnter(*keeper);
    Run(62);
    Dinosaur* other = GameObject::Create("Stego1")->AddComponent<Dinosaur>();
    Dinosaur::OnDinosaurCatch().Invoke(*other);
    EXPECT_FALSE(lair->isCatched) << "another dinosaur's catch";
    Dinosaur::OnDinosaurCatch().Invoke(*AlphaOf(lair));
    EXPECT_TRUE(lair->isCatched);
    Restart(10);
    SpecialDinoLair* again = MakeLair(60);
    Run(1);
    EXPECT_TRUE(again->isCatched);
    EXPECT_FALSE(AlphaOut(again)) << "the keeper rides it; the lair stays empty";
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(LairTest, ABrokenOpeningTimeOpensTheLairAndSaysSo) {
    SpecialDinoLair* lair = MakeLair(60);
    Run(0.1);
    lair->OnTriggerEnter(*keeper);
    Run(1);
    lair->openingTime = "not a date";
    Restart(1);
    engine::Log::ClearErrors();
    SpecialDinoLair* again = MakeLair(60);
    Run(0.1);
    EXPECT_TRUE(AlphaOut(again));
    const auto errors = engine::Log::Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().text.find("Playzone/Level0/Wild/TrexDen/TrexLair: the lair's saved opening time is broken"),
              std::string::npos)
        << errors.back().text;
    engine::Log::ClearErrors();
}

// The reminder for a player who is away is scheduled from this event.
TEST_F(LairTest, TheDiscoveryAnnouncesTheOpeningTimeOnce) {
    std::vector<engine::DateTime> announced;
    const auto token = SpecialDinoLair::OnDiscoverSpecialDinoLair().Add(
        [&](SpecialDinoLair& l) { announced.push_back(l.systemOpeningTime); });
    SpecialDinoLair* lair = MakeLair(3600);
    Run(0.1);
    const engine::DateTime walkedIn = engine::WallClock::Now();
    lair->OnTriggerEnter(*keeper);
    Run(1);
    lair->OnTriggerEnter(*keeper);
    Run(1);
    SpecialDinoLair::OnDiscoverSpecialDinoLair().Remove(token);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_NEAR(announced[0] - walkedIn, 3600.5, 0.1) << "counted from the lair's own part of the discovery, half a second in";
    EXPECT_EQ(announced[0], lair->systemOpeningTime);
}

TEST_F(LairTest, TheCountdownReadsHoursMinutesSecondsWithoutDays) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{3599.98, "00 h 59 m 59 s "}, Case{25 * 3600.0, "01 h 00 m 00 s "}, Case{0, "00 h 00 m 00 s "},
                          Case{3723.5, "01 h 02 m 03 s "}, Case{-3, "00 h 00 m 00 s "}})
        EXPECT_EQ(LairUI::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(LairTest, TheArrivalPanelNamesTheAlphaAndClosesItself) {
    GameObject* panel = GameObject::Create("SpecialDinoSpawnPanel");
    panel->SetActive(false);
    auto* ui = panel->AddComponent<SpecialDinoSpawnUI>();
    ui->discoverText = GameObject::Create("Text", panel)->AddComponent<engine::Text>();
    panel->SetActive(true);
    ui->SetText("Triceratops");
    EXPECT_EQ(ui->discoverText->text, "Alpha Triceratops Arrived");
    Run(1.9);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.2);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(LairTest, TheSavedRecordCarriesTheFourFields) {
    SpecialDinoLair* lair = MakeLair(60);
    Run(0.1);
    lair->OnTriggerEnter(*keeper);
    Run(1);
    const auto d = engine::nrbf::FromRecord<SpecialDinoLair::SaveData>(lair->CaptureState());
    EXPECT_EQ(d.openingTime, lair->systemOpeningTime.ToBinaryText());
    EXPECT_EQ(d.openingTime.front(), '-') << "a local time";
    EXPECT_TRUE(d.isDiscovered);
    EXPECT_TRUE(d.startTimer);
    EXPECT_FALSE(d.isCatched);
}

}  // namespace
}  // namespace game::test
