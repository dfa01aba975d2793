// The brain of wild dinosaurs: first states, the walk around the loop, the
// flight from the keeper, the loop's upkeep and the off-screen rest.
#include <cmath>
#include <set>

#include "DinoScene.h"
#include "game/dinosaurs/AIOnScreenHelper.h"
#include "game/dinosaurs/EscapeState.h"
#include "game/dinosaurs/IdleState.h"
#include "game/dinosaurs/WanderState.h"

namespace game::test {
namespace {

class BrainTest : public DinoScene {
protected:
    // Agents need a mesh to stand on, so it is built before any test makes a dinosaur.
    BrainTest() { Ground(); }
    std::string State(const Dino& d) const { return d.brain->StateName(); }
    static bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    // Index of the pattern point within `near` of the dinosaur (horizontally), or -1.
    int AtPoint(const Dino& d, float near = 0.8f) const {
        // The lowest matching index wins. On a square of half 4 the corners are 8 apart, so
        // circles of 0.8 never overlap and the answer is unambiguous.
        for (int i = 0; i < d.brain->PatternCount(); ++i)
            if (Flat(d.object->transform().position(), d.brain->PatternPoint(i)) < near) return i;
        return -1;
    }
};

TEST_F(BrainTest, AWildDinosaurStartsOnTheWildLayerIdleUntilSeen) {
    Dino d = MakeDino({3, 0, 2}, Pattern(Square({3, 0, 2}, 4)));
    d.object->SetLayer(0);
    EXPECT_EQ(d.object->layer(), 0);
    Dino e = MakeDino({-3, 0, 2}, Pattern(Square({-3, 0, 2}, 4)));
    // MakeDino sets no layer itself, so this value comes from the dinosaur's own start-up.
    EXPECT_EQ(e.object->layer(), Dinosaur::WildLayer);
    EXPECT_LT(Flat(e.brain->habitatPos, {-3, 0, 2}), 1e-4f);
    EXPECT_EQ(e.brain->PatternCount(), 4);
    EXPECT_EQ(State(e), "IdleState") << "not on screen yet";
    e.brain->onScreen = true;
    // The first state is chosen when the brain is enabled, so after the flag changes the brain is
    // switched off and on to make it choose again.
    e.brain->SetEnabled(false);
    e.brain->SetEnabled(true);
    EXPECT_EQ(State(e), "WanderState");
}

TEST_F(BrainTest, WithoutALoopAWildDinosaurIsInertForGood) {
    Keeper({0, 0, 30});
    Dino d = MakeDino({0, 0, 0}, nullptr);
    Step();
    EXPECT_TRUE(d.dino->isDead);
    // The keeper moves from 30 away to 1 away, well inside the alert distance of 5, so a dinosaur
    // with a loop would take flight here.
    MoveKeeper({1, 0, 0});
    Run(3.0);
    EXPECT_NE(State(d), "EscapeState");
    EXPECT_FALSE(d.brain->isAlerted) << "never alarmed";
    EXPECT_LT(Flat(d.object->transform().position(), {0, 0, 0}), 0.01f);
    // Ten times the species' health of 10, so the amount of damage is not what holds the result
    // back.
    d.dino->TakeDamage(100.0f);
    EXPECT_TRUE(d.dino->isTameable) << "cannot be tamed";
}

TEST_F(BrainTest, PausesLastFromTheMinimumToTheMaximumPlusOne) {
    Dino d = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 4)));
    d.dino->idleWaitTimeMin = 1.0f;
    d.dino->idleWaitTimeMax = 3.0f;
    float lo = 100, hi = 0;
    // The range is 1 to 3 + 1 = 4. With evenly spread draws about 33 of the 2000 fall within 0.05
    // of each end, so both ends are reached, and the fixture's fixed seed makes the outcome
    // repeatable.
    for (int i = 0; i < 2000; ++i) {
        float w = RandomIdleWait(*d.brain);
        lo = std::min(lo, w);
        hi = std::max(hi, w);
    }
    EXPECT_GE(lo, 1.0f);
    EXPECT_LE(hi, 4.0f);
    EXPECT_LT(lo, 1.05f);
    EXPECT_GT(hi, 3.95f);
}

TEST_F(BrainTest, AWanderingDinosaurWalksItsLoopPointByPointInOneDirection) {
    Dino d = MakeDino({4, 0, 4}, Pattern(Square({0, 0, 0}, 4)));
    d.brain->onScreen = true;
    d.brain->SetEnabled(false);
    d.brain->SetEnabled(true);
    std::vector<int> visits;
    // At a walking speed of 2, 40 seconds cover at most 80 units, or two and a half rounds of the
    // 32 unit loop. The pauses take their share, so only four visits are demanded below.
    for (double t = 0; t < 40.0; t += Dt) {
        Step();
        int at = AtPoint(d);
        // A point is recorded once per arrival, however many frames the dinosaur spends near it.
        if (at >= 0 && (visits.empty() || visits.back() != at)) visits.push_back(at);
    }
    ASSERT_GE(visits.size(), 4u) << "it kept walking";
    // Adding 4 before the remainder keeps the result positive across the wrap: from 3 to 0 gives
    // 1, from 0 to 3 gives 3. So 1 means forwards, 3 means backwards, and 2 would be a skipped
    // corner.
    const int step = (visits[1] - visits[0] + 4) % 4;
    ASSERT_TRUE(step == 1 || step == 3);
    for (size_t i = 1; i < visits.size(); ++i) EXPECT_EQ((visits[i] - visits[i - 1] + 4) % 4, step) << i;
    EXPECT_LE(d.agent->speed, d.dino->speed + 1e-4f);
}

TEST_F(BrainTest, TheKeeperCloseBySendsItRunningUntilAWaypointIsFarEnough) {
    // The keeper will stand 3 away, inside the alert distance of 5, while the flight has to reach
    // a distance of 12. Only point 0, at 9 from the keeper, is too close to end it.
    Dino d = MakeDino({0, 0, 0}, Pattern({{6, 0, 0}, {12, 0, 6}, {18, 0, 0}, {24, 0, 6}, {30, 0, 0}}));
    Keeper({-3, 0, 0});
    Step();
    Step();
    EXPECT_EQ(State(d), "EscapeState");
    EXPECT_TRUE(d.brain->isAlerted);
    float fastest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // RunUntil calls this before each step, so the peak is kept even if the speed drops
            // again when the flight ends. Walking speed is 2 and running speed 6, so a peak above
            // 5 means it really ran.
            fastest = std::max(fastest, d.agent->speed);
            return State(d) != "EscapeState";
        },
        20.0));
    EXPECT_EQ(State(d), "WanderState");
    EXPECT_FALSE(d.brain->isAlerted);
    EXPECT_GT(fastest, 5.0f) << "ran toward its run speed";
    EXPECT_GE(Flat(d.object->transform().position(), keeper->transform().position()), 12.0f);
    // The loop came along: point 0 lies under the dinosaur.
    // (It ran on for the rest of that frame.)
    EXPECT_LT(Flat(d.brain->PatternPoint(0), d.object->transform().position()), 0.2f);
    EXPECT_TRUE(Finite(d.brain->PatternPoint(0)));
}

TEST_F(BrainTest, AFlightStartsAwayFromTheKeeperOrFromPointZeroWhenEveryPointLiesTowardIt) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        glm::vec3 keeperAt;
        int firstWaypoint;
    };
    const Case cases[] = {
        // Keeper to the west, beside the dinosaur (not in front): sign -1.
        // Points 1 and 2 lie away from it; 1 is nearest, the run starts at 1 - 1 = 0.
        {"away", {{-6, 0, 0}, {4, 0, 1}, {7, 0, -2}}, {-3, 0, 0}, 0},
        // Every point lies toward the keeper: point 0 is taken, the run starts at 0 - 1 = 2.
        {"all toward", {{-6, 0, 4}, {-8, 0, 0}, {-6, 0, -4}}, {-3, 0, 0}, 2},
        // Keeper ahead (+z): sign +1; away points are 1 and 2, 2 nearest: start at 2 + 1 = 0.
        {"ahead", {{0, 0, 6}, {1, 0, -8}, {-1, 0, -4}}, {0, 0, 3}, 0},
    };
    for (const Case& c : cases) {
        Dino d = MakeDino({0, 0, 0}, Pattern(c.points));
        Keeper(c.keeperAt);
        Step();
        Step();
        ASSERT_EQ(State(d), "EscapeState") << c.what;
        EXPECT_LT(Flat(d.agent->destination(), c.points[static_cast<size_t>(c.firstWaypoint)]), 0.5f) << c.what;
        // Both go before the next case, so that its dinosaur meets a single keeper. The keeper
        // pointer is stale from here until the next call of Keeper replaces it.
        world.Destroy(d.object);
        world.Destroy(keeper);
        Step();
    }
}

TEST_F(BrainTest, AFlightNeverEndsWhileTheKeeperStaysClose) {
    Dino d = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 5)));
    Keeper({-2, 0, 0});
    Run(0.1);
    ASSERT_EQ(State(d), "EscapeState");
    for (double t = 0; t < 10.0; t += Dt) {
        glm::vec3 p = d.object->transform().position();
        // The keeper is put back at 1.5 from the dinosaur before each step, so the 12 needed to
        // end the flight is never reached. The state is checked after every step, as a brief lapse
        // would otherwise go unnoticed.
        MoveKeeper(p + glm::vec3(1.5f, 0, 0));
        Step();
        ASSERT_EQ(State(d), "EscapeState") << t;
    }
}

TEST_F(BrainTest, AfterAFlightTheKeeperDoesNotAlarmItAgainForASecond) {
    Dino d = MakeDino({0, 0, 0}, Pattern({{6, 0, 0}, {12, 0, 6}, {18, 0, 0}, {24, 0, 6}, {30, 0, 0}}));
    Keeper({-3, 0, 0});
    Run(0.1);
    ASSERT_TRUE(RunUntil([&] { return State(d) == "WanderState"; }, 20.0));
    MoveKeeper(d.object->transform().position() + glm::vec3(1, 0, 0));
    // The two runs bracket the one second of rest: at 0.9 seconds the keeper beside it is still
    // ignored, at 1.1 seconds the dinosaur flees again.
    Run(0.9);
    EXPECT_EQ(State(d), "WanderState");
    EXPECT_FALSE(d.brain->canEngage);
    Run(0.2);
    EXPECT_EQ(State(d), "EscapeState");
}

TEST_F(BrainTest, AnAlarmedDinosaurWithAnEmptyLoopLogsAndStaysPut) {
    ErrorLog errors;
    // This loop has a parent without children, unlike the null pattern that makes a dinosaur
    // inert. The log is opened first so that errors raised while building are counted too.
    Dino d = MakeDino({0, 0, 0}, Pattern({}));
    Keeper({-2, 0, 0});
    Run(3.0);
    EXPECT_GE(errors.Count(DinosaurBrain::PatternPointsMissing), 1);
    EXPECT_TRUE(Finite(d.object->transform().position()));
    EXPECT_LT(Flat(d.object->transform().position(), {0, 0, 0}), 0.5f);
}

TEST_F(BrainTest, AWanderingDinosaurWithAnEmptyLoopLogsOnEveryMove) {
    ErrorLog errors;
    Dino d = MakeDino({0, 0, 0}, Pattern({}));
    d.dino->idleWaitTimeMin = 0.1f;
    // The upper end is the maximum plus one, so pauses last 0.1 to 1.1 seconds and several of them
    // fit into the 6 seconds.
    d.dino->idleWaitTimeMax = 0.1f;
    Run(6.0);
    EXPECT_GE(errors.Count(DinosaurBrain::PatternPointsMissing), 2);
    EXPECT_TRUE(Finite(d.object->transform().position()));
}

TEST_F(BrainTest, AFlightEndingOnPointZeroSkipsTheShift) {
    Dino d = MakeDino({0, 0, 0}, Pattern({{0, 0, 0}}));
    // With a stopping distance of 0 any distance from the keeper is enough, so the flight can end
    // on the single point, where the dinosaur already stands.
    d.dino->stopDstToPlayer = 0.0f;
    Keeper({-2, 0, 0});
    Run(0.2);
    ASSERT_TRUE(RunUntil([&] { return State(d) == "WanderState"; }, 5.0));
    // The offset from point 0 to the dinosaur has no length here, and normalizing it would put NaN
    // into the loop's position.
    EXPECT_TRUE(Finite(d.brain->PatternPoint(0)));
}

TEST_F(BrainTest, ALoopPointOffTheMeshIsPulledBackOntoIt) {
    // The mesh ends at x = 40; one point lies beyond it.
    Dino d = MakeDino({30, 0, 0}, Pattern({{30, 0, 5}, {46, 0, 5}, {30, 0, -5}}));
    Run(3.0);
    engine::Transform* failing = nullptr;
    EXPECT_TRUE(d.brain->IsPatternPointsAccessible(failing));
    EXPECT_LT(d.brain->PatternPoint(1).x, 40.5f);
    // NaN means that no limit is set on the axis. It has to be tested with isnan, because NaN
    // compares unequal even to itself.
    EXPECT_TRUE(std::isnan(d.brain->patternMemoryX)) << "a reachable loop clears the limits";
}

TEST_F(BrainTest, ALimitOnTheDominantAxisHoldsLaterShifts) {
    Dino d = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 3)));
    Step();
    d.brain->patternMemoryX = 2.0f;
    // A shift of 5 from the origin would end at x = 5, but the limit holds it at 2.
    d.brain->MovePatternPoints({1, 0, 0}, 5.0f);
    EXPECT_FLOAT_EQ(d.pattern->transform().localPosition().x, 2.0f);
    // The x limit is cleared first, because while it is set the z limit is not applied. The shift
    // to z = -4 then stops at -1.
    d.brain->patternMemoryX = std::numeric_limits<float>::quiet_NaN();
    d.brain->patternMemoryZ = -1.0f;
    d.brain->MovePatternPoints({0, 0, -1}, 4.0f);
    EXPECT_FLOAT_EQ(d.pattern->transform().localPosition().z, -1.0f);
    d.brain->patternMemoryX = 2.0f;
    // Both limits are set now. The z limit is passed over, so the full shift counts: -1 - 4 = -5.
    d.brain->MovePatternPoints({0, 0, -1}, 4.0f);
    EXPECT_FLOAT_EQ(d.pattern->transform().localPosition().z, -5.0f) << "the x limit takes precedence";
}

TEST_F(BrainTest, OffScreenTheBrainRestsButTheWalkGoesOn) {
    Dino d = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 6)));
    // Child 0 is the model, which carries the renderer; this relies on MakeDino creating it before
    // the other children.
    auto* helper = d.object->transform().GetChild(0)->gameObject().AddComponent<AIOnScreenHelper>();
    Keeper({0, 0, 30});
    // Going out of sight first puts the brain to rest, so that coming into sight enables it again
    // and it picks the wandering state.
    helper->OnBecameInvisible();
    helper->OnBecameVisible();
    EXPECT_TRUE(d.brain->onScreen);
    ASSERT_EQ(State(d), "WanderState");
    ASSERT_TRUE(RunUntil([&] { return d.agent->hasPath(); }, 10.0));
    glm::vec3 destination = d.agent->destination();
    helper->OnBecameInvisible();
    EXPECT_FALSE(d.brain->onScreen);
    EXPECT_FALSE(d.brain->enabled());
    // One unit away would alarm a brain that is awake.
    MoveKeeper(d.object->transform().position() + glm::vec3(1, 0, 0));
    Run(1.0);
    EXPECT_FALSE(d.brain->isAlerted) << "no alarm while off screen";
    // The agent keeps the path it was given, but with the brain at rest nobody hands it a new
    // destination.
    EXPECT_EQ(d.agent->destination(), destination);
    helper->OnBecameVisible();
    EXPECT_TRUE(d.brain->enabled());
}

// A friendly state that keeps working off screen, as followers do.
class Busy : public IState {
public:
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    const char* Name() const override { return "Busy"; }
    // This answer is what keeps the brain enabled in the next test. The other methods do nothing,
    // so the state neither moves the dinosaur nor leaves by itself.
    bool RunsOffScreen() const override { return true; }
};

TEST_F(BrainTest, OffScreenAFollowerOrADinosaurOnItsWayInKeepsItsBrain) {
    Dino d = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 6)));
    auto* helper = d.object->transform().GetChild(0)->gameObject().AddComponent<AIOnScreenHelper>();
    helper->OnBecameVisible();
    d.brain->stateMachine.ChangeState(std::make_shared<Busy>());
    helper->OnBecameInvisible();
    EXPECT_TRUE(d.brain->enabled());
    EXPECT_TRUE(d.brain->onScreen);
}

TEST_F(BrainTest, ATamedDinosaurIsRoutedToTheFriendlyStates) {
    auto& makers = DinosaurBrain::FriendlyStates();
    // The table is shared by all brains and the new maker refers to a local counter, so the copy
    // must be put back before the test returns. The checks in between are EXPECT, which do not
    // leave the function early.
    auto saved = makers;
    int follows = 0;
    makers.follow = [&](DinosaurBrain&) {
        ++follows;
        return std::make_shared<Busy>();
    };
    Dino d = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 6)));
    Step();
    // Exactly the species' health of 10.
    d.dino->TakeDamage(10.0f);
    d.dino->JoinTeam();  // what the keeper's team does with a tamed dinosaur
    EXPECT_EQ(follows, 1) << "joining the keeper restarts the brain";
    EXPECT_EQ(State(d), "Busy");
    d.brain->SetEnabled(false);
    d.brain->SetEnabled(true);
    EXPECT_EQ(follows, 2) << "a friendly dinosaur off the caged layer follows when enabled";
    // An idle friendly dinosaur outside an enclosure follows too.
    d.brain->GoIdle();
    EXPECT_EQ(follows, 3);
    makers = saved;
}

}  // namespace
}  // namespace game::test
