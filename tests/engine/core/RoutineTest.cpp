/*
 * Pins down when coroutines and delayed calls on a component run, and what ends them. A test
 * starts a routine on the fixture's Runner, advances the virtual clock with Step or Run, and reads
 * the log to see which suspension points were passed. Routines end with deactivation or
 * destruction of their object, while delayed calls outlast deactivation. The last test tears down
 * a world that is still busy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct Runner : Component {
    std::vector<std::string> log;
    bool flag = false;

    Routine Timed() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await Wait(1.0);
        log.push_back("after 1s");
        co_await NextFrame();
        log.push_back("next frame");
        co_await Until([this] { return flag; });
        log.push_back("flag");
    }
    Routine Child() {
        co_await Wait(0.5);
        log.push_back("child done");
    }
    Routine Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent resumed");
    }
    Routine Forever() {
        while (true) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    Routine Fixed() {
        co_await NextFixedStep();
        log.push_back("fixed");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    // Stopping takes effect at the next suspension: the slice that called StopAllRoutines runs on
    // to its co_await and is not resumed after it.
    Routine StopsItself() {
        co_await NextFrame();
        StopAllRoutines();
        log.push_back("still running this slice");
        co_await NextFrame();
        log.push_back("never");
    }
};

// Members initialise in declaration order, so the world exists before the object is created, and
// the object before its component is added. Keep that order.
class RoutineTest : public ::testing::Test {
protected:
    World world;
    GameObject* go = GameObject::Create("R");
    Runner* r = go->AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitsOnTheVirtualClock) {
    world.Step(0.1f);
    r->StartRoutine(r->Timed());
    ASSERT_EQ(r->log.size(), 1u) << "runs to its first suspension at once";
    world.Run(0.95, 0.05f);  // t = 1.05 minus one step
    EXPECT_EQ(r->log.size(), 1u);
    world.Step(0.05f);  // t = 1.1 >= 0.1 + 1
    ASSERT_EQ(r->log.size(), 2u);
    // The wait for the next frame began during the previous step, so one more step ends it and the
    // routine moves on to polling the flag.
    world.Step(0.05f);
    ASSERT_EQ(r->log.size(), 3u);
    world.Run(1.0, 0.05f);
    EXPECT_EQ(r->log.size(), 3u);
    r->flag = true;
    world.Step(0.05f);
    EXPECT_EQ(r->log.back(), "flag");
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsInsideItsParent) {
    r->StartRoutine(r->Parent());
    // The child's half second fits within 0.6 s. The order of the log shows that the parent goes
    // on only after the child has ended.
    world.Run(0.6, 0.05f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent start", "child done", "parent resumed"}));
}

TEST_F(RoutineTest, NextFrameDoesNotResumeInTheFrameItWasStarted) {
    r->StartRoutine(r->Forever());
    EXPECT_TRUE(r->log.empty());
    // The body suspends before its first push, so starting it logs nothing and two steps give
    // exactly two ticks.
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(RoutineTest, FixedStepRoutineResumesInAPhysicsStep) {
    r->StartRoutine(r->Fixed());
    world.Step(0.01f);  // no physics step yet
    EXPECT_TRUE(r->log.empty());
    // The two frames add up to 0.02 s, enough for one physics step, which the first 0.01 s was too
    // short to trigger.
    world.Step(0.01f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"fixed"}));
}

TEST_F(RoutineTest, StopsOnDeactivateAndDestroyAndByHandle) {
    auto h = r->StartRoutine(r->Forever());
    world.Step(0.016f);
    // Deactivation ends the routine for good. Activating the object again does not revive it, so
    // the log stays at one tick.
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);
    world.Step(0.016f);
    EXPECT_EQ(r->log.size(), 1u);

    auto h2 = r->StartRoutine(r->Forever());
    r->StopRoutine(h2);
    world.Step(0.016f);
    EXPECT_EQ(r->log.size(), 1u);

    auto h3 = r->StartRoutine(r->Forever());
    Destroy(go);
    // The object is gone after this step, so only the handle and the world's count are read from
    // here on, not r.
    world.Step(0.016f);
    EXPECT_FALSE(h3.IsRunning());
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectDoesNothing) {
    go->SetActive(false);
    auto h = r->StartRoutine(r->Forever());
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsRoutinesRunning) {
    r->StartRoutine(r->Forever());
    // Unlike deactivating the object, disabling the component leaves its routines alone.
    r->SetEnabled(false);
    world.Step(0.016f);
    EXPECT_EQ(r->log.size(), 1u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALoggedError) {
    LogCapture capture;
    r->StartRoutine(r->Throws());
    // The exception does not escape from Step. It becomes an error line holding its what() text,
    // and the routine is removed.
    world.Step(0.016f);
    EXPECT_TRUE(capture.ContainsError("Routine failed: boom"));
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    r->StartRoutine(r->StopsItself());
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"still running this slice"}));
}

TEST_F(RoutineTest, DelayedCallsRunWhileInactiveAndEndWithTheObject) {
    int fired = 0;
    r->Invoke(1.0f, [&] { ++fired; });
    go->SetActive(false);
    world.Run(1.05, 0.05f);
    EXPECT_EQ(fired, 1);
    r->Invoke(1.0f, [&] { ++fired; });
    Destroy(go);
    // The second call is lost with its object: two seconds on, the count is still one.
    world.Run(2.0, 0.05f);
    EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, RepeatingAndCancelledDelayedCalls) {
    int fired = 0;
    r->InvokeRepeating(0.5f, 0.25f, [&] { ++fired; });
    world.Run(1.01, 0.01f);  // 0.5, 0.75, 1.0
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(r->IsInvoking());
    r->CancelInvoke();
    world.Run(1.0, 0.01f);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(r->IsInvoking());
}

TEST(WorldTeardownTest, FreesLiveRoutinesTweensAndCallsQuietly) {
    // Run under AddressSanitizer: every frame and closure must be freed, and
    // nothing may run on a freed component.
    int lifecycle = 0;
    struct Busy : Component {
        int* lifecycle = nullptr;
        Routine Inner() {
            while (true) co_await Wait(0.1);
        }
        Routine Outer() {
            // A heap value local to the outer frame, which stays suspended on Inner, so a frame
            // that is not destroyed shows up as a leak.
            auto text = std::make_shared<std::string>("held by the frame");
            co_await Inner();
        }
        void OnDisable() override { ++*lifecycle; }
        void OnDestroy() override { ++*lifecycle; }
    };
    // Declared outside the world's scope, like the counter, so both can be read after teardown.
    Ref<Busy> ref;
    {
        World world;
        auto* go = GameObject::Create("Busy");
        auto* b = go->AddComponent<Busy>();
        b->lifecycle = &lifecycle;
        ref = b;
        b->StartRoutine(b->Outer());
        b->InvokeRepeating(0.1f, 0.1f, [b] { b->transform().SetLocalPosition({1, 0, 0}); });
        // Endless loops keep the tweens alive until the world goes away.
        Tweens::Move(go->transform(), {5, 0, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
        auto seq = Tweens::NewSequence();
        seq.Append(Tweens::Scale(go->transform(), 2.0f, 0.5f)).SetLoops(-1);
        world.Run(0.35, 0.05f);
        // The awaited Inner is not counted apart from Outer.
        ASSERT_EQ(world.RoutineCount(), 1u);
    }
    // Teardown runs neither OnDisable nor OnDestroy, and the reference to the freed component
    // tests as false.
    EXPECT_EQ(lifecycle, 0);
    EXPECT_FALSE(ref);
}

}  // namespace
