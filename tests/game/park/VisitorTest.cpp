// Visitors: the manager's quotas of how many and which enclosures, its pool
// and limit, and a visitor's walk, watch, payment and exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/platform/Preferences.h"
#include "game/core/Constants.h"
#include "game/park/Visitor.h"
#include "game/park/VisitorManager.h"
#include "tests/game/park/EnclosureScene.h"

namespace game::test {
namespace {

// Adds a visitor template and a manager builder to the enclosure scene. The managers take visitors
// from a pool made from the template, send them to pens that house dinosaurs, and count how many
// are out. The tests either call the manager's choices directly or let time run until a visitor
// reaches the state they want.
class VisitorTest : public EnclosureScene {
protected:
    void SetUp() override {
        Ground();
        visitorTemplate = GameObject::CreateTemplate("Visitor");
        auto* agent = visitorTemplate->AddComponent<NavMeshAgent>();
        agent->radius = 0.3f;
        agent->speed = 4.0f;
        agent->stoppingDistance = 0.2f;
        auto* v = visitorTemplate->AddComponent<Visitor>();
        v->cashTemplate = TemplateRef(coinTemplate.get(), "Coin");
        // The particles do not play on their own, so finding them playing later means that the
        // visitor started them.
        GameObject::Create("Sad", visitorTemplate.get())->AddComponent<ParticleSystem>()->playOnAwake = false;
        v->sadParticle = visitorTemplate->GetComponentInChildren<ParticleSystem>(true);
    }

    // The object stays inactive until its settings are complete, because the manager reads them
    // when it wakes. By default at most three visitors are out at once, one comes per second, and
    // every fourth caught dinosaur raises that maximum.
    VisitorManager* Manager(int pool = 4, int max = 3, bool entrance = true) {
        GameObject* o = GameObject::Create("Visitors");
        o->SetActive(false);
        // A fixed id, so that a second manager made in the same test finds what the first one
        // saved.
        o->AddComponent<SaveableEntity>()->_id.Value = "id-visitors";
        auto* m = o->AddComponent<VisitorManager>();
        m->pooledObjects = pool;
        m->maxVisitorCount = max;
        m->everyXDinoCatch = 4;
        m->timeBetweenVisits = 1.0f;
        m->visitorTemplates = {TemplateRef(visitorTemplate.get(), "Visitor")};
        gate = GameObject::Create("Gate", o);
        gate->transform().SetPosition({0, 0, -20});
        if (entrance) m->entrancePoints = {&gate->transform()};
        GameObject* patrol = GameObject::Create("Patrol", o);
        GameObject::Create("P0", patrol)->transform().SetPosition({10, 0, -10});
        GameObject::Create("P1", patrol)->transform().SetPosition({-10, 0, -10});
        m->patrolPointsParent = &patrol->transform();
        o->SetActive(true);
        return m;
    }
    // A pen with `caught` dinosaurs on record and food in its feeder.
    Pen HousedPen(const std::string& name, glm::vec3 at, int caught, bool fed = true) {
        // The record has to be stored before the pen is made and woken; that is how the pen comes
        // to hold its dinosaurs without a catch.
        Saved(name, 0, caught, 0);
        Pen p = MakePen(name, at);
        Wake(p);
        if (fed) Feed(p);
        return p;
    }
    // Lists the visitors that are out. Pooled ones are inactive and are left out.
    std::vector<Visitor*> Out(VisitorManager& m) {
        std::vector<Visitor*> out;
        for (auto& v : m.visitors)
            if (v && v->gameObject().activeSelf()) out.push_back(v.Get());
        return out;
    }

    // Owned here, while the manager holds only a reference to it.
    std::unique_ptr<GameObject> visitorTemplate;
    GameObject* gate = nullptr;
};

// With three pens a cycle has six draws: one pen three times, two pens twice, three pens once. The
// order within a cycle is random, so the test compares the tallies only, and three cycles show
// that the quotas are refilled.
TEST_F(VisitorTest, ACycleHandsOutEachVisitCountByItsQuota) {
    VisitorManager* m = Manager();
    Pen a = HousedPen("A", {-12, 0, 10}, 1), b = HousedPen("B", {0, 0, 10}, 1), c = HousedPen("C", {12, 0, 10}, 1);
    Step();
    ASSERT_EQ(m->Enclosures().size(), 3u);
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::map<int, int> counts;
        for (int i = 0; i < 6; ++i) counts[m->CalculateVisitCount()]++;
        EXPECT_EQ(counts, (std::map<int, int>{{1, 3}, {2, 2}, {3, 1}})) << "cycle " << cycle;
    }
}

// An index is not picked again until the others have had their turn. The picks are sorted because
// only their order is random.
TEST_F(VisitorTest, EachCycleOfPicksNamesEveryEnclosureOnce) {
    VisitorManager* m = Manager();
    Pen a = HousedPen("A", {-12, 0, 10}, 1), b = HousedPen("B", {0, 0, 10}, 1), c = HousedPen("C", {12, 0, 10}, 1);
    Pen empty = HousedPen("Empty", {0, 0, 25}, 0);
    Step();
    for (int cycle = 0; cycle < 4; ++cycle) {
        std::vector<int> picks;
        for (int i = 0; i < 3; ++i) picks.push_back(m->SelectEnclosureIndex());
        std::sort(picks.begin(), picks.end());
        EXPECT_EQ(picks, (std::vector<int>{0, 1, 2})) << "cycle " << cycle;
    }
    EXPECT_EQ(m->EnclosuresWithDinos().size(), 3u) << "the pen without dinosaurs is never picked";
}

// Growing the list in the middle of a cycle must not start it afresh, or the pen already picked
// could come up twice.
TEST_F(VisitorTest, AnEnclosureGainingItsFirstDinosaurMidCycleJoinsWithTheUsedUpValuesKept) {
    VisitorManager* m = Manager();
    Pen a = HousedPen("A", {-12, 0, 10}, 1), b = HousedPen("B", {0, 0, 10}, 1), c = HousedPen("C", {12, 0, 10}, 1);
    Pen d = HousedPen("D", {0, 0, 25}, 0);
    Step();
    const int first = m->SelectEnclosureIndex();
    // D housed nothing and was not among the picks; from here on it counts as the fourth
    // enclosure.
    d.enclosure->SetCatchedDinosaurCount(1);
    std::vector<int> rest;
    for (int i = 0; i < 3; ++i) rest.push_back(m->SelectEnclosureIndex());
    ASSERT_EQ(m->enclosureSelect.size(), 4u);
    // The three later picks and the first one together must give 0 to 3 without a repeat.
    rest.push_back(first);
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<int>{0, 1, 2, 3})) << "the first pick stays used up";

    // The visit counts grow the same way: with 4, the quotas are 4, 3, 2, 1.
    std::map<int, int> counts;
    // 4 + 3 + 2 + 1 makes ten draws in a full cycle.
    for (int i = 0; i < 10; ++i) counts[m->CalculateVisitCount()]++;
    EXPECT_EQ(counts, (std::map<int, int>{{1, 4}, {2, 3}, {3, 2}, {4, 1}}));
}

// GetRandomWithExclude picks from 1 up to its first argument and leaves out the listed values: of
// 1 to 3 without 1 and 3 only 2 remains. With an empty range or nothing left it returns -1 instead
// of trying on.
TEST_F(VisitorTest, RandomPicksWithNothingLeftAreRefused) {
    EXPECT_EQ(VisitorManager::GetRandomWithExclude(0, {}), -1);
    EXPECT_EQ(VisitorManager::GetRandomWithExclude(2, {1, 2}), -1);
    EXPECT_EQ(VisitorManager::GetRandomWithExclude(3, {1, 3}), 2);
    VisitorManager* m = Manager();
    Step();
    // With no enclosures there is nothing to pick, which gives -1 for the index and 0 for the
    // count.
    EXPECT_EQ(m->SelectEnclosureIndex(), -1);
    EXPECT_EQ(m->CalculateVisitCount(), 0);
}

// The pool holds five, so the limit of three comes from the maximum and not from a lack of
// visitors.
TEST_F(VisitorTest, VisitorsComeOnePerIntervalUpToTheMaximumOnceAPenHousesADinosaur) {
    VisitorManager* m = Manager(5, 3);
    Pen empty = HousedPen("Empty", {0, 0, 10}, 0);
    Run(3.0);
    EXPECT_EQ(m->ActiveVisitors(), 0) << "nothing to see yet";
    empty.enclosure->SetCatchedDinosaurCount(1);
    // The first visitor does not come at once: none is out after 0.5 s, one after 1.1 s and two
    // after 2.1 s.
    Run(0.5);
    EXPECT_EQ(m->ActiveVisitors(), 0);
    Run(0.6);
    EXPECT_EQ(m->ActiveVisitors(), 1);
    Run(1.0);
    EXPECT_EQ(m->ActiveVisitors(), 2);
    Run(4.0);
    EXPECT_EQ(m->ActiveVisitors(), 3) << "the maximum";
    for (Visitor* v : Out(*m)) EXPECT_EQ(v->EnclosuresToVisit().size(), static_cast<size_t>(v->HowManyCagesWillVisit()));
}

TEST_F(VisitorTest, EveryFourthDeliveredDinosaurAllowsOneMoreVisitorAndTheMaximumSurvivesTheLevel) {
    VisitorManager* m = Manager(10, 3);
    Step();
    for (int i = 1; i <= 9; ++i) {
        Enclosure::OnCatch().Invoke(nullptr);
        EXPECT_EQ(m->maxVisitorCount, 3 + i / 4) << i;
    }
    // The level goes (world map, another level) and comes back.
    world.Destroy(&m->gameObject());
    Step();
    VisitorManager* again = Manager(10, 3);
    Step();
    EXPECT_EQ(again->maxVisitorCount, 5);
}

// A stored 2 must not lower the authored 3.
TEST_F(VisitorTest, ASavedCountOfTwoOrLessKeepsTheAuthoredStart) {
    VisitorManager::SaveData d;
    d.savedVisitorCount = 2;
    nrbf::StringMap entity;
    entity.Set("VisitorManager", nrbf::ToRecord(d));
    saves->stateFile.Set("id-visitors", entity.ToValue());
    VisitorManager* m = Manager(4, 3);
    Step();
    EXPECT_EQ(m->maxVisitorCount, 3);
}

// The maximum never passes what the pool can send at once, however many
// dinosaurs are delivered, and the saved one is what it was capped at.
TEST_F(VisitorTest, TheMaximumStopsAtThePoolSize) {
    VisitorManager* m = Manager(4, 3);
    Step();
    for (int i = 0; i < 200; ++i) Enclosure::OnCatch().Invoke(nullptr);
    EXPECT_EQ(m->maxVisitorCount, 4);
    EXPECT_EQ(nrbf::FromRecord<VisitorManager::SaveData>(m->CaptureState()).savedVisitorCount, 4);
}

// A saved maximum below 0 or beyond the pool is brought into range with a line.
TEST_F(VisitorTest, ASavedMaximumOutsideThePoolIsBroughtIntoRangeWithALine) {
    struct Case {
        int saved;
        int wantMax;
        bool error;
    };
    // Pool 6, authored start 3.
    const Case cases[] = {{-1, 3, true}, {-2147483647 - 1, 3, true}, {1000, 6, true}, {2147483647, 6, true},
                          {5, 5, false}, {6, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        VisitorManager::SaveData d;
        d.savedVisitorCount = c.saved;
        nrbf::StringMap entity;
        entity.Set("VisitorManager", nrbf::ToRecord(d));
        saves->stateFile.Set("id-visitors", entity.ToValue());
        ErrorLog errors;
        VisitorManager* m = Manager(6, 3);
        Step();
        EXPECT_EQ(m->maxVisitorCount, c.wantMax);
        ASSERT_EQ(errors.lines.size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_NE(errors.lines[0].find("the saved visitor maximum " + std::to_string(c.saved) +
                                           " does not fit a pool of 6 visitors"),
                      std::string::npos)
                << errors.lines[0];
        }
        // More deliveries cannot take it past the pool (no overflow either).
        for (int i = 0; i < 40; ++i) Enclosure::OnCatch().Invoke(nullptr);
        EXPECT_EQ(m->maxVisitorCount, 6);
        world.Destroy(&m->gameObject());
        Step();
    }
}

// The manager tries again at each interval, but a closed entrance is reported only once. Visitors
// come as soon as the entrance is active again, without a restart.
TEST_F(VisitorTest, WithoutAnActiveEntranceVisitorsStayInThePoolWithAnError) {
    ErrorLog errors;
    VisitorManager* m = Manager(3, 3);
    gate->SetActive(false);
    Pen pen = HousedPen("Pen", {0, 0, 10}, 1);
    Run(5.0);
    EXPECT_EQ(m->ActiveVisitors(), 0);
    EXPECT_TRUE(Out(*m).empty());
    EXPECT_EQ(errors.lines.size(), 1u) << "one line, not one per try";
    gate->SetActive(true);
    Run(1.1);
    EXPECT_GE(m->ActiveVisitors(), 1);
}

// One visitor and one pen make the run predictable. A reward of 40 in coins of 5 makes eight
// coins, and each lands on the pen's pile 0.1 s after the one before.
TEST_F(VisitorTest, AVisitorWatchesTwoSecondsThenThrowsItsPaymentAsCoinsOfFive) {
    VisitorManager* m = Manager(1, 1);
    Pen pen = HousedPen("Pen", {0, 0, 10}, 1);
    pen.enclosure->cashReward = 40;
    // Makes the pile large enough for the eight coins; without room for them nothing would be
    // thrown.
    pen.enclosure->maxXYZ = {4, 4, 4};
    Step();
    ASSERT_TRUE(RunUntil([&] { return !Out(*m).empty(); }, 3.0));
    Visitor* v = Out(*m)[0];
    ASSERT_TRUE(RunUntil([&] { return v->IsWatching(); }, 20.0));
    EXPECT_LT(Flat(v->transform().position(), pen.spots[0]->transform().position()), 0.6f);
    ASSERT_TRUE(RunUntil([&] { return CoinsOnPile(*pen.enclosure) > 0; }, 3.0));
    const double firstCoin = world.time().time;
    ASSERT_TRUE(RunUntil([&] { return CoinsOnPile(*pen.enclosure) == 8; }, 3.0));
    // Seven gaps of 0.1 s, each ending on the first 0.02 s frame past it.
    EXPECT_NEAR(world.time().time - firstCoin, 0.7, 0.15) << "0.1 s apart";
    for (Coin* c : Coin::All()) EXPECT_EQ(c->rewardAmount, 5);
    // Gives the visitor time to finish and leave its place, which must become free for the next
    // one.
    Run(0.3);
    EXPECT_FALSE(pen.enclosure->QueuePositions()[0].isOccupied) << "the spot is freed";
    EXPECT_EQ(v->lastVisitedEnclosure.Get(), pen.enclosure);
    ASSERT_TRUE(RunUntil([&] { return !v->gameObject().activeSelf(); }, 30.0)) << "it walks out";
    EXPECT_EQ(m->ActiveVisitors(), 0);
}

// Until the first visitor has left, an unfed pen still pays, so that the tutorial cannot stall.
// Its leaving stores the preference and puts the pen's dinosaur to sleep; after that the normal
// rule for unfed pens holds.
TEST_F(VisitorTest, TheFirstVisitorToLeaveEndsTheTutorialAndPutsItsPenToSleep) {
    Preferences::SetInt(Constants::IsFirstVisitorLeaved, 0);
    KeeperWithPlayer({0, 0, 0});
    VisitorManager* m = Manager(1, 1);
    Pen pen = HousedPen("Pen", {0, 0, 10}, 0, false);
    Dino d = MakeDino({1, 0, 0}, nullptr, nullptr, false, "A");
    d.brain->isFriendlyDino = true;
    d.brain->Restart();
    Step();
    // The dinosaur is delivered here rather than restored from a record, as happens in the
    // tutorial.
    pen.enclosure->AddDinosaurs(std::vector<Dinosaur*>{d.dino});
    ASSERT_TRUE(RunUntil([&] { return pen.enclosure->CatchedDinosaurCount() == 1; }, 3.0));
    ASSERT_TRUE(RunUntil([&] { return !Out(*m).empty(); }, 3.0));
    Visitor* v = Out(*m)[0];
    ASSERT_TRUE(RunUntil([&] { return CoinsOnPile(*pen.enclosure) == 4; }, 30.0)) << "unfed, but the tutorial pays";
    ASSERT_TRUE(RunUntil([&] { return !v->gameObject().activeSelf(); }, 30.0));
    EXPECT_EQ(Preferences::GetInt(Constants::IsFirstVisitorLeaved), 1);
    EXPECT_EQ(d.brain->StateName(), "SleepState");

    // From now on an unfed pen's visitors look sad and pay nothing.
    ASSERT_TRUE(RunUntil([&] { return v->gameObject().activeSelf() && v->IsWatching(); }, 30.0));
    ASSERT_TRUE(RunUntil([&] { return !v->IsWatching(); }, 5.0));
    // Still the four coins of the tutorial visit, as this second one added none.
    EXPECT_EQ(CoinsOnPile(*pen.enclosure), 4);
    EXPECT_TRUE(v->sadParticle->isPlaying());
}

// The pile holds 3 x 2 x 2 = 12 coins; what it cannot hold of a payment is
// paid straight into the cash, so a visitor always pays in full.
struct PaymentCase {
    const char* what;
    int payment;
    int alreadyTaken;  // pile places taken before the visitor pays
    int onPile;        // coins of 5 the visitor throws
    int intoCash;
};
void PrintTo(const PaymentCase& c, std::ostream* os) { *os << c.what; }

class VisitorPaymentTest : public VisitorTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(VisitorPaymentTest, WhatThePileCannotHoldOfAPaymentReachesTheCashAtOnce) {
    const PaymentCase& c = GetParam();
    VisitorManager* m = Manager(1, 1);
    Pen pen = HousedPen("Pen", {0, 0, 10}, 1);
    pen.enclosure->cashReward = c.payment;
    int credited = 0;
    bus->OnAddCash.Add([&](int amount) { credited += amount; });
    Step();
    glm::vec3 at;
    int index;
    for (int i = 0; i < c.alreadyTaken; ++i) pen.enclosure->GetPosition(at, index);
    ASSERT_TRUE(RunUntil([&] { return !Out(*m).empty(); }, 3.0));
    Visitor* v = Out(*m)[0];
    ASSERT_TRUE(RunUntil([&] { return v->IsWatching(); }, 20.0));
    ASSERT_TRUE(RunUntil([&] { return !v->IsWatching(); }, 5.0));
    Run(1.0);  // the last coins land
    EXPECT_EQ(CoinsOnPile(*pen.enclosure), c.onPile);
    EXPECT_EQ(credited, c.intoCash);
    EXPECT_EQ(pen.enclosure->OccupiedCount(), c.alreadyTaken + c.onPile);
    EXPECT_EQ(v->lastVisitedEnclosure.Get(), pen.enclosure) << "the visit counts";
}

INSTANTIATE_TEST_SUITE_P(
    PileRoom, VisitorPaymentTest,
    ::testing::Values(PaymentCase{"RoomForAll", 40, 0, 8, 0}, PaymentCase{"RoomForPart", 40, 10, 2, 30},
                      PaymentCase{"AFullPile", 40, 12, 0, 40}, PaymentCase{"BiggerThanTheEmptyPile", 75, 0, 12, 15},
                      // As with room, a remainder below one coin is not paid.
                      PaymentCase{"ARemainderBelowOneCoin", 43, 10, 2, 30}),
    [](const ::testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace game::test
