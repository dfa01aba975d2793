/*
 * Checks the game's time-based helpers and its small utilities for random picks, mapping, arcs and
 * clearing children. Timer and DelayedAction advance with the frames that Step runs, whereas
 * TimerPlus follows the wall clock, which its fixture replaces with a fake one moved by hand.
 * Callbacks are observed through a log, a counter or a target object's active state.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineMethods.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/WallClock.h"
#include "game/core/DelayedAction.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/Randomizer.h"
#include "game/core/Timer.h"
#include "game/core/TimerPlus.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;

namespace {

// The callbacks add to the log, which keeps both how often and in which order they ran.
class TimerTest : public fixture::CoreTest {
protected:
    Timer* timer = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        CoreTest::SetUp();
        timer = engine::GameObject::Create("Timer")->AddComponent<Timer>();
    }
};

TEST_F(TimerTest, ConstructionDefaults) {
    EXPECT_EQ(timer->timeRemaining, 10.0f);
    EXPECT_FALSE(timer->timerIsRunning);
}

TEST_F(TimerTest, ZeroRunsOnTheNextFrameNotAtOnce) {
    timer->StartTimer(0.0f, [&] { log.push_back("done"); });
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(timer->timerIsRunning);
    // The finished timer rests at exactly 0, not at some value below it.
    EXPECT_EQ(timer->timeRemaining, 0.0f);
}

TEST_F(TimerTest, EndIsNoticedOneFrameAfterCrossingZero) {
    timer->StartTimer(0.05f, [&] { log.push_back("done"); });
    Step(3, 0.02f);  // 0.05 -> 0.03 -> 0.01 -> -0.01
    EXPECT_TRUE(log.empty());
    // A frame either takes time off or, finding none left, finishes the timer. The third frame
    // went below zero, so this fourth one runs the callback.
    Step();
    EXPECT_EQ(log.size(), 1u);
    Step(5);
    EXPECT_EQ(log.size(), 1u) << "runs once";
}

TEST_F(TimerTest, EveryStartAddsItsCallbackForAllLaterCompletions) {
    timer->StartTimer(0.0f, [&] { log.push_back("A"); });
    // The second start does not replace the first callback. One completion runs both, in the order
    // they were added.
    timer->StartTimer(0.0f, [&] { log.push_back("B"); });
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(TimerTest, StoppingByHandSkipsTheCallbackUntilStartedAgain) {
    timer->StartTimer(1.0f, [&] { log.push_back("A"); });
    Step(10);
    timer->timerIsRunning = false;
    Step(100);
    EXPECT_TRUE(log.empty());
    // Ten default frames of 0.02 s took 0.2 off 1.0, and the 100 frames after the stop took
    // nothing more.
    EXPECT_NEAR(timer->timeRemaining, 0.8f, 1e-4);
    // A null callback adds nothing, yet the one from the first start is still held and runs. Five
    // frames use up the 0.1 s and the sixth notices the end.
    timer->StartTimer(0.1f, nullptr);
    Step(6);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

class TimerPlusTest : public ::testing::Test {
protected:
    void SetUp() override { clock = engine::WallClock::UseFake(engine::DateTime::FromCivil(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc)); }
    // The clock is replaced through a static call, so it has to be put back or later tests would
    // run on the fake one.
    void TearDown() override { engine::WallClock::UseReal(); }
    std::shared_ptr<engine::FakeWallClock> clock;
};

TEST_F(TimerPlusTest, TimeLeftCountsDownFromTheIntervalAndGoesNegative) {
    TimerPlus timer;
    // The interval is in milliseconds and TimeLeft in seconds: 1800000 gives 1800.
    timer.SetInterval(1800000.0);
    timer.SetAutoReset(false);
    std::atomic<int> elapsed{0};
    timer.AddElapsedHandler([&](const engine::DateTime&) { ++elapsed; });
    timer.Start();
    EXPECT_DOUBLE_EQ(timer.TimeLeft(), 1800.0);
    clock->Advance(600);
    EXPECT_DOUBLE_EQ(timer.TimeLeft(), 1200.0);
    // This lands exactly on the due time, which already counts as elapsed, and the handler has run
    // by the time Advance returns.
    clock->Advance(1200);
    EXPECT_EQ(elapsed.load(), 1);
    clock->Advance(10);
    EXPECT_DOUBLE_EQ(timer.TimeLeft(), -10.0) << "one-shot: the due time stays";
    timer.Dispose();
    EXPECT_TRUE(timer.Disposed());
}

TEST_F(TimerPlusTest, AutoResetMovesTheDueTimeOnEveryElapse) {
    TimerPlus timer;
    timer.SetInterval(60000.0);
    timer.Start();
    clock->Advance(150);
    // With a 60 s interval, 150 s pass the due times at 60 and 120. The next is at 180, which
    // leaves 30.
    EXPECT_DOUBLE_EQ(timer.TimeLeft(), 30.0);
    auto due = timer.DueTime();
    timer.SetDueTime(due.AddSeconds(5));
    EXPECT_DOUBLE_EQ(timer.TimeLeft(), 35.0);
}

class DelayedActionTest : public fixture::CoreTest {};

TEST_F(DelayedActionTest, EachCallWaitsOnItsOwn) {
    auto* target = engine::GameObject::Create("Target");
    auto* delayed = engine::GameObject::Create("Delayed")->AddComponent<DelayedAction>();
    delayed->duration = 0.5f;
    // Switches the target off when the wait ends, so its active state shows whether a call has
    // finished.
    delayed->action.bindings.push_back({engine::Ref<engine::Object>(target), "GameObject.SetActive", false});
    engine::RegisterEngineMethods();
    delayed->TakeAction();
    Step(10, 0.02f);
    // Made 0.2 s after the first call, so the two waits end at 0.5 and 0.7 s. The checks fall at
    // 0.48, 0.52 and 0.72 s.
    delayed->TakeAction();
    Step(14, 0.02f);
    EXPECT_TRUE(target->activeSelf());
    Step(2, 0.02f);
    EXPECT_FALSE(target->activeSelf()) << "the first call ends 0.5 s after it";
    target->SetActive(true);
    Step(10, 0.02f);
    EXPECT_FALSE(target->activeSelf()) << "the second call was not cancelled by the first";

    auto* empty = engine::GameObject::Create("Empty")->AddComponent<DelayedAction>();
    // With nothing bound, the wait must simply pass without failing.
    empty->TakeAction();
    Step(5);
}

class RandomizerTest : public fixture::CoreTest {};

TEST_F(RandomizerTest, PicksEveryTemplateAndLogsAnEmptyList) {
    auto a = engine::GameObject::CreateTemplate("A");
    auto b = engine::GameObject::CreateTemplate("B");
    auto* r = engine::GameObject::Create("Spawner")->AddComponent<Randomizer>();
    engine::LogCapture log;
    EXPECT_EQ(r->GetRandomDino(), nullptr);
    EXPECT_TRUE(log.ContainsError("Dino list is empty!"));
    r->dinos = {engine::TemplateRef(a.get(), "a"), engine::TemplateRef(b.get(), "b")};
    engine::Random::InitState(7);
    int seenA = 0, seenB = 0;
    // Each template should come up about 100 times in 200 picks, so a floor of 50 leaves wide room
    // for chance.
    for (int i = 0; i < 200; ++i) (r->GetRandomDino() == a.get() ? seenA : seenB)++;
    EXPECT_GT(seenA, 50);
    EXPECT_GT(seenB, 50);
    // The spawner's list refers to the two templates, which are locals and would be gone before
    // the fixture tears down its world. Ending the world here keeps them alive for as long as it
    // needs them.
    world.reset();
}

// The value 2 lies halfway from 1 to 3 and so gives 15 between 10 and 20. A target range may run
// downwards: 0.25 between 100 and 0 gives 75.
TEST(ExtensionMethodsTest, MapIsLinearAndUnclamped) {
    struct Case {
        float value, fromSource, toSource, fromTarget, toTarget, expected;
    } cases[] = {{5, 0, 10, 0, 1, 0.5f}, {15, 0, 10, 0, 1, 1.5f}, {-5, 0, 10, 0, 1, -0.5f},
                 {2, 1, 3, 10, 20, 15}, {0.25f, 0, 1, 100, 0, 75}};
    for (auto c : cases)
        EXPECT_FLOAT_EQ(ExtensionMethods::Map(c.value, c.fromSource, c.toSource, c.fromTarget, c.toTarget), c.expected)
            << c.value;
}

// The height is the straight line between the points plus 4 * height * (t - t * t). That extra
// term is 0 at both ends and equals the full height at t = 0.5.
TEST(ExtensionMethodsTest, ParabolaPeaksAtTheMiddleAndEndsOnItsPoints) {
    glm::vec3 start(0, 1, 0), end(4, 3, 8);
    EXPECT_EQ(ExtensionMethods::Parabola(start, end, 2, 0), start);
    EXPECT_EQ(ExtensionMethods::Parabola(start, end, 2, 1), end);
    glm::vec3 mid = ExtensionMethods::Parabola(start, end, 2, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 2);
    EXPECT_FLOAT_EQ(mid.z, 4);
    EXPECT_FLOAT_EQ(mid.y, 2 + 2);
    // Past the end the ground point stays at the end while the arc goes below it.
    glm::vec3 past = ExtensionMethods::Parabola(start, end, 2, 1.5f);
    EXPECT_FLOAT_EQ(past.x, 4);
    EXPECT_FLOAT_EQ(past.z, 8);
    // At t = 1.5 the arc term is 8 * -0.75 = -6, so the point lies at 3 - 6 = -3.
    EXPECT_FLOAT_EQ(past.y, 3 + 4 * 2 * (1.5f - 2.25f));
}

class RemoveAllChildrenTest : public fixture::CoreTest {};

TEST_F(RemoveAllChildrenTest, ChildrenGoAtTheEndOfTheFrame) {
    auto* parent = engine::GameObject::Create("Parent");
    parent->CreateChild("A")->CreateChild("Grandchild");
    parent->CreateChild("B");
    ExtensionMethods::RemoveAllChildren(*parent);
    // Both direct children still count until the frame ends, so code running in the same frame
    // must not expect an empty parent.
    EXPECT_EQ(parent->childCount(), 2u);
    Step();
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_NE(engine::GameObject::Find("Parent"), nullptr);
}

}  // namespace
