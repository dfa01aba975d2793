/*
 * Checks tweens, sequences and easing curves against a virtual clock. A test builds a tween on the
 * fixture's transform or on a local variable through getter and setter lambdas, steps the world,
 * and compares the value with the one worked out for that time. Tweens live in a shared registry
 * that can be searched by id or target, so completion, killing and the active count are checked
 * there too. Linear easing is set wherever a test needs an exact value partway.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// The declaration order matters: the world first, then the object, then the reference to its
// transform.
class TweenTest : public ::testing::Test {
protected:
    World world;
    GameObject* go = GameObject::Create("T");
    Transform& tr = go->transform();
};

TEST_F(TweenTest, MoveCompletesOnTimeWithCallback) {
    bool done = false;
    Tweens::Move(tr, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    world.Run(0.5, 0.1f);
    EXPECT_NEAR(tr.position().x, 5.0f, 1e-4f);
    EXPECT_FALSE(done);
    world.Run(0.5, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(tr.position().x, 10.0f);
    // A finished tween leaves the registry without an explicit Kill.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Tweens::Move(tr, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    world.Run(0.3, 0.1f);
    tr.SetPosition({4, 0, 0});  // moved during the delay
    world.Run(0.7, 0.1f);       // 0.5 into the move
    // The delay ends at 0.5 s, after the manual move at 0.3 s, so the tween starts from 4 and not
    // 0. At 1.0 s it is halfway from 4 to 10, which is 7.
    EXPECT_NEAR(tr.position().x, 4.0f + 6.0f * 0.5f, 1e-3f);
}

TEST_F(TweenTest, SequenceAppendJoinIntervalCallbacks) {
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence();
    // Timeline: the move fills 0 to 1 s, with the joined scale beside it from 0 to 0.5 s. The
    // interval lasts until 1.5 s, where the callback fires, and the second move runs from there to
    // 2.5 s. Join adds nothing to the duration because it is shorter than the move.
    seq.Append(Tweens::LocalMove(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(tr, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("cb@" + std::to_string(Time::time())); })
        .Append(Tweens::LocalMove(tr, {1, 5, 0}, 1.0f).SetEase(Ease::Linear));
    seq.OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    world.Run(0.5, 0.1f);
    EXPECT_NEAR(tr.localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(tr.localPosition().x, 0.5f, 1e-4f);
    // Brings the clock to 1.55 s, just past the callback at 1.5 s and well before the end at 2.5
    // s, so one line is logged.
    world.Run(1.05, 0.05f);
    ASSERT_EQ(log.size(), 1u);
    world.Run(1.0, 0.1f);
    EXPECT_EQ(log.back(), "done");
    EXPECT_NEAR(tr.localPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(tr.localPosition().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, CompleteAndKillById) {
    int completed = 0;
    Tweens::Move(tr, {3, 0, 0}, 5.0f).SetId("levelPurchase").OnComplete([&] { ++completed; });
    Tweens::Scale(tr, 3.0f, 5.0f).SetId("other").OnComplete([&] { ++completed; });
    world.Step(0.1f);
    // Complete jumps to the end value, runs OnComplete and returns how many tweens matched the id.
    EXPECT_EQ(Tweens::Complete("levelPurchase"), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(tr.position().x, 3.0f);
    // Kill, by contrast, leaves the scale where it had got to and does not run OnComplete.
    EXPECT_EQ(Tweens::Kill("other"), 1);
    world.Run(6.0, 0.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(tr.localScale().x, 3.0f);
}

TEST_F(TweenTest, KillByTargetOptionallyCompletes) {
    int completed = 0;
    Tweens::Move(tr, {3, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    EXPECT_TRUE(Tweens::IsTweening(&tr));
    // The target is matched by the transform's address. Passing true finishes the tween before
    // removing it, so its callback still runs.
    EXPECT_EQ(Tweens::Kill(&tr, true), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tweens::IsTweening(&tr));
}

TEST_F(TweenTest, DestroyedTargetKillsTweenQuietly) {
    int calls = 0;
    Tweens::Move(tr, {3, 0, 0}, 1.0f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    world.Step(0.1f);
    Destroy(go);
    world.Step(0.1f);  // the object lives until the end of this frame
    // Callbacks may still run in the step that destroys the object, so the count is taken only
    // after it.
    int before = calls;
    world.Run(2.0, 0.1f);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsYoyoAndIntegerCounter) {
    float v = 0.0f;
    Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    int counter = 0;
    Tweens::Int([&] { return counter; }, [&](int x) { counter = x; }, 100, 1.0f).SetEase(Ease::Linear);
    // With two yoyo passes of one second each, 1.5 s is halfway back from 1 to 0, giving 0.5. The
    // counter has no loops and has stayed at its end value since 1.0 s.
    world.Run(1.5, 0.1f);
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    EXPECT_EQ(counter, 100);
    world.Run(0.6, 0.1f);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
}

TEST_F(TweenTest, PunchAndShakeReturnToStart) {
    tr.SetLocalScale({1, 1, 1});
    Tweens::PunchScale(tr, {0.3f, 0.3f, 0.3f}, 0.5f);
    Tweens::ShakePosition(go->CreateChild("c")->transform(), 0.5f, {1, 1, 1});
    world.Step(0.07f);
    EXPECT_NE(tr.localScale().x, 1.0f);
    world.Run(0.6, 0.05f);
    // Both effects last 0.5 s and are over by 0.67 s. The child's position is compared exactly, so
    // no remainder of the shaking may be left in it.
    EXPECT_FLOAT_EQ(tr.localScale().x, 1.0f);
    EXPECT_EQ(go->GetChild(0)->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(TweenTest, JumpLandsOnTargetAndRisesOnTheWay) {
    Tweens::Jump(tr, {4, 0, 0}, 2.0f, 1, 1.0f);
    // One jump of height 2 lasting one second peaks at its midpoint, then comes down to the
    // target's height.
    world.Run(0.5, 0.1f);
    EXPECT_NEAR(tr.position().y, 2.0f, 1e-3f);
    world.Run(0.6, 0.1f);
    EXPECT_NEAR(tr.position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(tr.position().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
    tr.SetEulerAngles({0, 350, 0});
    Tweens::Rotate(tr, glm::vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    world.Run(0.5, 0.1f);
    float y = tr.eulerAngles().y;
    // The short way from 350 to 10 is 20 degrees through zero, so halfway lies at 0, which may
    // read as slightly under 360. The long way round would be at 180 here.
    EXPECT_TRUE(y < 1.0f || y > 359.0f) << y;
}

TEST(EaseTest, EndpointsAndShapes) {
    // Walks the enum from 0 to InOutBounce, so an ease added after that one is not covered until
    // this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-4f) << EaseName(e);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-4f) << EaseName(e);
        Ease back;
        ASSERT_TRUE(EaseFromName(EaseName(e), back));
        EXPECT_EQ(back, e);
    }
    EXPECT_GT(EaseValue(Ease::OutSine, 0.5f), 0.5f);
    EXPECT_LT(EaseValue(Ease::InCubic, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f) << "overshoots";
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "pulls back first";
    EXPECT_NEAR(EaseValue(Ease::InOutCubic, 0.5f), 0.5f, 1e-5f);
    Ease none;
    EXPECT_FALSE(EaseFromName("Wobbly", none));
}

TEST_F(TweenTest, SequenceLoopsReplayTheirTweens) {
    // The value v is expected to hold after running for the given number of seconds.
    struct Case {
        const char* name;
        LoopType type;
        bool nested;
        float at;
        float expected;
    };
    // One linear 0 -> 1 float over a second, looped twice.
    const Case cases[] = {
        {"restart, second pass", LoopType::Restart, false, 1.5f, 0.5f},
        {"yoyo, way back", LoopType::Yoyo, false, 1.25f, 0.75f},
        {"yoyo, back at the start", LoopType::Yoyo, false, 2.1f, 0.0f},
        {"restart, nested sequence", LoopType::Restart, true, 1.5f, 0.5f},
        {"yoyo, nested sequence", LoopType::Yoyo, true, 1.25f, 0.75f},
    };
    for (const Case& c : cases) {
        float v = 0.0f;
        auto tween = Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
        auto seq = Tweens::NewSequence();
        // Wrapping the tween in an inner sequence makes the outer loop replay it through two
        // levels.
        if (c.nested) {
            auto inner = Tweens::NewSequence();
            inner.Append(tween);
            seq.Append(inner);
        } else {
            seq.Append(tween);
        }
        seq.SetLoops(2, c.type);
        // At 1.25 s a yoyo is a quarter into its way back, so v is 0.75. A restart at 1.5 s is
        // halfway through its second pass, so v is 0.5.
        world.Run(c.at, 0.05f);
        EXPECT_NEAR(v, c.expected, 2e-3f) << c.name;
        // Some cases stop in mid-loop. Their lambdas refer to this pass's v, so the tweens must be
        // gone before it leaves scope.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, SequenceCallbacksFireOncePerForwardPass) {
    int fired = 0;
    auto seq = Tweens::NewSequence();
    seq.AppendInterval(0.5f).AppendCallback([&] { ++fired; }).AppendInterval(0.5f);
    seq.SetLoops(3, LoopType::Yoyo);
    // The passes last one second each. The callback fires at 0.5 s and 2.5 s, but not at 1.5 s,
    // when the second pass crosses it backwards.
    world.Run(3.2, 0.05f);
    EXPECT_EQ(fired, 2) << "passes one and three run forwards";
}

TEST_F(TweenTest, CompletingAnInfiniteLoopEndsIt) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        float v = 0.0f;
        int completed = 0;
        auto t = Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, type)
                     .OnComplete([&] { ++completed; });
        world.Run(2.5, 0.1f);
        // At 2.5 s the tween is in its third pass. Completing it lands on the end value 1 for both
        // loop types, and nothing moves it afterwards.
        t.Complete();
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_NEAR(v, 1.0f, 1e-4f);
        world.Run(1.0, 0.1f);
        EXPECT_NEAR(v, 1.0f, 1e-4f);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, TargetDestroyedMidSequenceStopsOnlyItsTween) {
    auto* other = GameObject::Create("Other");
    float v = 0.0f;
    bool done = false;
    auto seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMove(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(other->transform(), {2, 0, 0}, 1.0f).SetEase(Ease::Linear));
    seq.OnComplete([&] { done = true; });
    world.Run(0.5, 0.1f);
    // The first move dies halfway, but the joined float has no tie to this object and still
    // reaches 1. The sequence keeps its timing, starts the move on the other object and completes.
    Destroy(go);
    world.Run(2.0, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(v, 1.0f, 1e-4f);
    EXPECT_NEAR(other->transform().localPosition().x, 2.0f, 1e-4f);
}

}  // namespace
