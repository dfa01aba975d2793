// Enclosures: levels and payment, the coin pile, restoring a pen on a level
// load, dinosaurs jumping in, sleeping and strolling.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Preferences.h"
#include "game/core/PreferenceKeys.h"
#include "game/dinosaurs/GoToEnclosureState.h"
#include "game/dinosaurs/SleepState.h"
#include "game/dinosaurs/WanderInCage.h"
#include "game/park/Visitor.h"
#include "tests/game/park/EnclosureScene.h"

namespace game::test {
namespace {

// Follows pens through landings that raise the level and payment, coins and visitors taking
// places, a restore from a saved record, and dinosaurs that jump in, sleep and stroll. Tests put
// the saved record in place before Wake, since waking restores from it. Dinosaurs enter through
// AddDinosaurs and count once they land, so tests step frames until CatchedDinosaurCount rises.
// OnLevelUp and OnCatch are shared by all enclosures, so a test takes its handler out again.
class EnclosureTest : public EnclosureScene {
protected:
    void SetUp() override { Ground(); }

    // A tamed dinosaur following the keeper, as the team hands them over.
    Dino Follower(glm::vec3 at, const std::string& name) {
        Dino d = MakeDino(at, nullptr, nullptr, false, name);
        d.brain->isFriendlyDino = true;
        d.object->SetLayer(Dinosaur::TamedLayer);
        d.brain->Restart();
        return d;
    }
};

TEST_F(EnclosureTest, LandingsRaiseTheLevelOneThresholdAtATimeWithBarLabelAndPayment) {
    Pen pen = MakePen("Pen", {0, 0, 10});
    Wake(pen);
    Enclosure& e = *pen.enclosure;
    int levelUps = 0;
    // The handler captures a local by reference and the event outlives the test, so it has to be
    // removed before the end.
    auto token = Enclosure::OnLevelUp().Add([&](Enclosure*) { ++levelUps; });
    struct Case {
        int caught;
        int level;
        float fill;
        const char* label;
        int cashReward;
    };
    // dinoLevels {3, 6, 10}; payment 20 raised by {5, 10, 20}.
    const Case cases[] = {{1, 0, 1.0f / 3, "Level 1", 20}, {3, 1, 0.5f, "Level 2", 25},  {4, 1, 4.0f / 6, "Level 2", 25},
                          {6, 2, 0.0f, "Level 3", 35},     {8, 2, 0.5f, "Level 3", 35},  {10, 3, 1.0f, "MAX", 55},
                          {11, 3, 1.0f, "MAX", 55}};
    int expectedUps = 0;
    int lastLevel = 0;
    // Payment adds up: 20, 25, 35, 55. At levels 0 and 1 the bar is the count over the next
    // threshold, 4 / 6 for 4 caught; at level 2 it starts from the last one, (8 - 6) / (10 - 6) =
    // 0.5 for 8 caught. The last level shows a full bar and MAX.
    for (const Case& c : cases) {
        e.SetCatchedDinosaurCount(c.caught);
        e.CheckLevel();
        // No case crosses more than one threshold, because a single CheckLevel call could not
        // catch up with two.
        expectedUps += c.level - lastLevel;
        lastLevel = c.level;
        SCOPED_TRACE(c.caught);
        EXPECT_EQ(e.Level(), c.level);
        EXPECT_NEAR(pen.ui->LevelFill(), c.fill, 1e-5f);
        EXPECT_EQ(pen.ui->LevelLabel(), c.label);
        EXPECT_EQ(e.CashReward(), c.cashReward);
        EXPECT_EQ(levelUps, expectedUps);
        for (size_t m = 0; m < pen.models.size(); ++m) EXPECT_EQ(pen.models[m]->activeSelf(), static_cast<int>(m) == c.level);
    }
    Enclosure::OnLevelUp().Remove(token);
}

TEST_F(EnclosureTest, ACountFarPastTheNextThresholdGainsOneLevelPerLanding) {
    Pen pen = MakePen("Pen", {0, 0, 10});
    Wake(pen);
    // Ten reaches all three thresholds, yet the level moves from 0 to 1 and then to 2, one step
    // per CheckLevel.
    pen.enclosure->SetCatchedDinosaurCount(10);
    pen.enclosure->CheckLevel();
    EXPECT_EQ(pen.enclosure->Level(), 1);
    pen.enclosure->CheckLevel();
    EXPECT_EQ(pen.enclosure->Level(), 2);
}

TEST_F(EnclosureTest, ARestartRebuildsLevelAndPaymentSilently) {
    struct Case {
        int caught, level;
        int wantLevel, wantReward;
    };
    // Saved at level 2 pays 35 again; a count that reached more thresholds
    // than the saved level walks up without a level-up event.
    for (const Case& c : {Case{8, 2, 2, 35}, Case{10, 1, 3, 55}, Case{4, 0, 1, 25}}) {
        const std::string name = "Pen" + std::to_string(c.caught) + "_" + std::to_string(c.level);
        Saved(name, 0, c.caught, c.level);
        int levelUps = 0;
        auto token = Enclosure::OnLevelUp().Add([&](Enclosure*) { ++levelUps; });
        Pen pen = MakePen(name, {0, 0, 10});
        Wake(pen);
        // The restore runs inside Wake, so the handler would have seen a level-up event by now.
        Enclosure::OnLevelUp().Remove(token);
        EXPECT_EQ(pen.enclosure->Level(), c.wantLevel) << name;
        // Count 10 saved at level 1 starts at 20 + 5, passes the thresholds 6 and 10, and ends at
        // level 3 with 20 + 5 + 10 + 20 = 55.
        EXPECT_EQ(pen.enclosure->CashReward(), c.wantReward) << name;
        EXPECT_EQ(levelUps, 0) << name;
        EXPECT_TRUE(pen.models[static_cast<size_t>(c.wantLevel)]->activeSelf()) << name;
    }
}

TEST_F(EnclosureTest, ARecordBeyondWhatTheContentAllowsIsBroughtIntoRange) {
    ErrorLog errors;
    // Out of range in all three fields: level 99 becomes the top level 3, -5 dinosaurs become 0,
    // and 1000 coins become the 3 x 2 x 2 = 12 the pile holds.
    Saved("Pen", 1000, -5, 99);
    Pen pen = MakePen("Pen", {0, 0, 10});
    Wake(pen);
    Step();
    EXPECT_EQ(pen.enclosure->Level(), 3);
    EXPECT_EQ(pen.enclosure->CatchedDinosaurCount(), 0);
    EXPECT_EQ(pen.enclosure->OccupiedCount(), 12) << "the pile holds 12";
    EXPECT_EQ(CoinsOnPile(*pen.enclosure), 12);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Pen: the saved enclosure (level 99, -5 dinosaurs, 1000 coins)"), std::string::npos)
        << errors.lines[0];
}

TEST_F(EnclosureTest, ThePileFillsRowsThenStepsBackThenRises) {
    // (3, 2, 2): rows of 3 along +x, two rows along -z, two layers up.
    auto points = Enclosure::PileLayout(3, 2, 2, {1, 1.5f, 1});
    ASSERT_EQ(points.size(), 12u);
    // A slot is x + 3 * row + 6 * layer, so slot 11 = 2 + 3 + 6 sits at x 2, one row back and one
    // layer up, with a layer 1.5 high.
    const std::pair<int, glm::vec3> expected[] = {{0, {0, 0, 0}},  {2, {2, 0, 0}},    {3, {0, 0, -1}},
                                                  {5, {2, 0, -1}}, {6, {0, 1.5f, 0}}, {11, {2, 1.5f, -1}}};
    for (auto& [i, p] : expected) EXPECT_EQ(points[static_cast<size_t>(i)], p) << "slot " << i;
    EXPECT_TRUE(Enclosure::PileLayout(3, 0, 2, {1, 1, 1}).empty());
}

TEST_F(EnclosureTest, AFullPileRefusesPlacesAndPromisedPlacesCannotBeTakenTwice) {
    Pen pen = MakePen("Pen", {0, 0, 10});
    Wake(pen);
    Enclosure& e = *pen.enclosure;
    ASSERT_EQ(e.maxCount, 12);
    glm::vec3 at{0.0f};
    int index = -1;
    ASSERT_TRUE(e.GetPosition(at, index));
    EXPECT_EQ(index, 0);
    // The pen stands at (0, 0, 10) and the pile at (6, 0, -6) within it, giving (6, 0, 4) for slot
    // 0.
    EXPECT_EQ(at, glm::vec3(6, 0, 4)) << "the slot's point applied to the pile's origin";
    // Two visitors with 11 coins between them and 11 free places: the first
    // is promised 8, the second's 4 do not fit any more.
    EXPECT_TRUE(e.ReserveRoomForMoney(8));
    // After the promise 11 - 8 = 3 places are open. The refused request for 4 takes nothing, so
    // the 3 still fit afterwards.
    EXPECT_FALSE(e.IsThereRoomForMoney(4));
    EXPECT_FALSE(e.ReserveRoomForMoney(4));
    EXPECT_TRUE(e.ReserveRoomForMoney(3));
    // All 11 free places are promised by now, and TakeCoinPlace still hands them out; with the
    // pile full it fails and sets the index to -1.
    for (int i = 1; i < 12; ++i) ASSERT_TRUE(e.TakeCoinPlace(at, index));
    EXPECT_FALSE(e.IsThereRoomForMoney(1));
    EXPECT_FALSE(e.TakeCoinPlace(at, index));
    EXPECT_EQ(index, -1);
    e.FreeCoinPlace(4);
    e.FreeCoinPlace(99);  // outside the pile: ignored
    // Slot 4 is the single free one, so it comes next although 11 was handed out last.
    ASSERT_TRUE(e.GetPosition(at, index));
    EXPECT_EQ(index, 4);
}

TEST_F(EnclosureTest, ViewingSpotsAreHandedOutInOrderUntilAllAreTaken) {
    Pen pen = MakePen("Pen", {0, 0, 10}, DinosaurType::Velociraptor, 2);
    Wake(pen);
    glm::vec3 at{0.0f};
    int index = -1;
    ASSERT_TRUE(pen.enclosure->GetQueuePosition(at, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(at, pen.spots[0]->transform().position());
    ASSERT_TRUE(pen.enclosure->GetQueuePosition(at, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(pen.enclosure->GetQueuePosition(at, index));
    EXPECT_EQ(index, -1);
    pen.enclosure->FreeQueuePosition(0);
    ASSERT_TRUE(pen.enclosure->GetQueuePosition(at, index));
    EXPECT_EQ(index, 0);
}

TEST_F(EnclosureTest, ALoadRecreatesTheShownDinosaursAndThePileOnceAndWakesThem3sLater) {
    Saved("Pen", 7, 12, 3);
    Pen pen = MakePen("Pen", {0, 0, 10});
    UseDinosaurTemplate(pen);
    Wake(pen);
    Feed(pen);
    auto housed = pen.object->GetComponentsInChildren<Dinosaur>(true);
    ASSERT_EQ(housed.size(), 8u) << "visuallyShownDinoCount of the 12 caught";
    EXPECT_EQ(pen.enclosure->CatchedDinosaurCount(), 12);
    for (Dinosaur* d : housed) {
        EXPECT_EQ(d->gameObject().layer(), Dinosaur::CagedLayer);
        EXPECT_EQ(d->CagedEnclosure(), pen.enclosure);
        EXPECT_FALSE(d->Brain()->enabled());
    }
    Run(0.5);
    EXPECT_EQ(CoinsOnPile(*pen.enclosure), 7);
    for (Coin* c : Coin::All())
        EXPECT_EQ(c->rewardAmount, Visitor::CoinValue) << "a restored coin is worth what a visitor threw, not more";

    // Hidden and shown again (a purchase reveals it, a level is shown again):
    // nothing is added twice.
    pen.object->SetActive(false);
    pen.object->SetActive(true);
    EXPECT_EQ(pen.object->GetComponentsInChildren<Dinosaur>(true).size(), 8u);
    Run(0.5);
    EXPECT_EQ(CoinsOnPile(*pen.enclosure), 7);

    Run(2.1);
    for (Dinosaur* d : housed) {
        EXPECT_TRUE(d->Brain()->enabled());
        const std::string state = d->Brain()->StateName();
        EXPECT_TRUE(state == "WanderInCage" || state == "IdleState") << "fed: strolling or pausing, not " << state;
    }
    EXPECT_EQ(pen.enclosure->DinosaurList().size(), 8u);
}

TEST_F(EnclosureTest, FollowersJumpInTurnAndTheOneBeyondTheShownCountIsHiddenButStillCounts) {
    KeeperWithPlayer({0, 0, 0});
    Pen pen = MakePen("Pen", {0, 0, 10});
    pen.enclosure->visuallyShownDinoCount = 2;
    Wake(pen);
    std::vector<Dino> team = {Follower({1, 0, 0}, "A"), Follower({-1, 0, 0}, "B"), Follower({0, 0, -1}, "C")};
    Step();
    std::vector<Dinosaur*> handed;
    for (auto& d : team) handed.push_back(d.dino);
    int caught = 0;
    auto token = Enclosure::OnCatch().Add([&](Dinosaur*) { ++caught; });
    // OnCatch fires for all three inside this call, before anyone has landed, which is why the
    // handler can go right after it.
    pen.enclosure->AddDinosaurs(handed);
    Enclosure::OnCatch().Remove(token);
    EXPECT_EQ(caught, 3);
    for (auto& d : team) EXPECT_EQ(d.brain->StateName(), "GoToEnclosureState");

    // Holds the time at which each landing was first seen in the count; the loop gives up after 6
    // s.
    std::vector<double> landed;
    double t = 0;
    while (landed.size() < 3 && t < 6) {
        Step();
        t += Dt;
        while (static_cast<int>(landed.size()) < pen.enclosure->CatchedDinosaurCount()) landed.push_back(t);
    }
    ASSERT_EQ(landed.size(), 3u);
    EXPECT_NEAR(landed[1] - landed[0], 0.5, 0.1) << "waitTimeBetweenDinos after the one before";
    EXPECT_NEAR(landed[2] - landed[1], 0.5, 0.1);
    EXPECT_NEAR(landed[0], 1.0, 0.15) << "a 1 s jump from beside the keeper";

    for (int i = 0; i < 2; ++i) {
        const std::string state = team[static_cast<size_t>(i)].brain->StateName();
        EXPECT_TRUE(state == "WanderInCage" || state == "IdleState") << state;
        EXPECT_TRUE(team[static_cast<size_t>(i)].dino->Rend()->gameObject().activeSelf());
        EXPECT_LT(Flat(team[static_cast<size_t>(i)].object->transform().position(), {0, 0, 10}), 3.6f);
    }
    // The third landing exceeds the two shown places: its brain is off and its rendered object
    // hidden, yet it is caged and counted, and 3 caught reaches level 1.
    Dino& surplus = team[2];
    EXPECT_FALSE(surplus.brain->enabled());
    EXPECT_FALSE(surplus.dino->Rend()->gameObject().activeSelf());
    EXPECT_EQ(surplus.dino->CagedEnclosure(), pen.enclosure);
    EXPECT_EQ(pen.enclosure->Level(), 1) << "the surplus landing reached the first threshold";
    ASSERT_EQ(manager->enclosuresWithDinos.size(), 1u);
    EXPECT_EQ(manager->enclosuresWithDinos[0], pen.enclosure);
    for (auto& d : team) EXPECT_EQ(d.object->layer(), Dinosaur::CagedLayer);
}

TEST_F(EnclosureTest, AfterTheTutorialALandingWithoutFoodSleepsAndTheFirstFedFrameWakesIt) {
    struct Case {
        int progress;
        bool fed;
        const char* state;
    };
    // With progress -1 an unfed landing sleeps and a fed one strolls; with progress 3 even an
    // unfed one strolls.
    for (const Case c : {Case{-1, false, "SleepState"}, Case{-1, true, "WanderInCage"}, Case{3, false, "WanderInCage"}}) {
        Preferences::SetInt(PreferenceKeys::TutorialProgressStep, c.progress);
        KeeperWithPlayer({0, 0, 0});
        const std::string name = "Pen" + std::to_string(c.progress) + (c.fed ? "fed" : "");
        Pen pen = MakePen(name, {0, 0, 10});
        Wake(pen);
        if (c.fed) Feed(pen);
        Dino d = Follower({1, 0, 0}, "A");
        Step();
        pen.enclosure->AddDinosaurs(std::vector<Dinosaur*>{d.dino});
        ASSERT_TRUE(RunUntil([&] { return pen.enclosure->CatchedDinosaurCount() == 1; }, 3.0)) << name;
        EXPECT_EQ(d.brain->StateName(), c.state) << name;
        if (std::string(c.state) == "SleepState") {
            EXPECT_TRUE(d.dino->anim->GetBool("isSleeping"));
            Feed(pen);
            // One frame has to be enough for the pen to notice the food and wake its sleeper.
            Step();
            EXPECT_EQ(d.brain->StateName(), "WanderInCage") << "the first frame with food";
            EXPECT_FALSE(d.dino->anim->GetBool("isSleeping"));
        }
        // The pens share one place, so this pen and its dinosaur go before the next case builds
        // its own.
        world.Destroy(pen.object);
        world.Destroy(d.object);
        Step();
    }
}

TEST_F(EnclosureTest, PuttingAPenToSleepLeavesThoseStillJumpingIn) {
    KeeperWithPlayer({0, 0, 0});
    Pen pen = MakePen("Pen", {0, 0, 10});
    Wake(pen);
    Feed(pen);
    Dino first = Follower({1, 0, 0}, "A");
    Dino second = Follower({-1, 0, 0}, "B");
    Step();
    // Two seconds between jumps keep the second dinosaur in GoToEnclosureState when the first has
    // landed.
    pen.enclosure->waitTimeBetweenDinos = 2.0f;
    pen.enclosure->AddDinosaurs(std::vector<Dinosaur*>{first.dino, second.dino});
    ASSERT_TRUE(RunUntil([&] { return pen.enclosure->CatchedDinosaurCount() == 1; }, 3.0));
    // Both dinosaurs were handed over, but only the one that has landed is put to sleep.
    pen.enclosure->MakeDinosaursSleep(true);
    EXPECT_EQ(first.brain->StateName(), "SleepState");
    EXPECT_EQ(second.brain->StateName(), "GoToEnclosureState");
    ASSERT_TRUE(RunUntil([&] { return pen.enclosure->CatchedDinosaurCount() == 2; }, 4.0));
    EXPECT_EQ(second.brain->StateName(), "WanderInCage") << "fed when it landed";
    EXPECT_TRUE(second.dino->Rend()->gameObject().activeSelf());
    pen.enclosure->MakeDinosaursSleep(false);
    EXPECT_EQ(first.brain->StateName(), "WanderInCage");
}

TEST_F(EnclosureTest, StrollsStayInsideThePenAndPauseBetween) {
    KeeperWithPlayer({0, 0, 0});
    Pen pen = MakePen("Pen", {0, 0, 10});
    Wake(pen);
    Feed(pen);
    Dino d = Follower({1, 0, 0}, "A");
    Step();
    pen.enclosure->AddDinosaurs(std::vector<Dinosaur*>{d.dino});
    ASSERT_TRUE(RunUntil([&] { return pen.enclosure->CatchedDinosaurCount() == 1; }, 3.0));
    bool paused = false;
    for (int i = 0; i < 1500; ++i) {
        Step();
        paused = paused || d.brain->StateName() == "IdleState";
        const glm::vec3 p = d.object->transform().position();
        // The floor is 10 wide around the pen, so x stays within 5 of 0 and z within 5 of 10, plus
        // 0.1 of tolerance.
        ASSERT_LE(std::abs(p.x), 5.1f) << "frame " << i;
        ASSERT_LE(std::abs(p.z - 10.0f), 5.1f) << "frame " << i;
    }
    EXPECT_TRUE(paused);
}

TEST_F(EnclosureTest, AStrollWithNoMeshNearItsSampleHeadsForTheLandingPoint) {
    Pen pen = MakePen("Pen", {0, 0, 10});
    Wake(pen);
    Dino d = MakeDino({0, 0, 10}, nullptr);
    WanderInCage stroll(*d.brain, pen.enclosure);
    // A radius that puts the sample far beyond any mesh.
    const glm::vec3 p = stroll.RandomNavSphere({0, 0, 500}, 0.0f, EnclosureAreaMask());
    // No mesh lies near z = 500, so the point comes from the fallback and has to be finite to
    // serve as a destination.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    const glm::vec3 near = stroll.RandomNavSphere({0, 0, 10}, 2.0f, EnclosureAreaMask());
    EXPECT_LT(Flat(near, {0, 0, 10}), 4.5f);
}

}  // namespace
}  // namespace game::test
