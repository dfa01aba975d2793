/*
 * Checks the seeded random source and the log capture helper: range bounds, repeatable sequences,
 * and lines told apart by level. The generator is shared global state, so each random test seeds
 * it first.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace engine;

TEST(RandomTest, IntegerRangesExcludeTheTopFloatRangesIncludeIt) {
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    // Equal bounds are legal and give that bound, though the integer top is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), a[i]);
}

TEST(LogTest, CaptureSeesExactLines) {
    LogCapture capture;
    Log::Info("Timer finished.");
    Log::Error("Level list is empty!");
    EXPECT_TRUE(capture.Contains("Timer finished."));
    EXPECT_TRUE(capture.ContainsError("Level list is empty!"));
    EXPECT_FALSE(capture.ContainsError("Timer finished."));
    // The Info line is not counted here, so one error remains.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}
