/*
 * Checks point sampling, ray casts and path finding on layouts whose edges can be worked out by
 * hand, along with the table of area names, numbers and costs. Both fixtures bake in SetUp, and
 * their tests then query the mesh without stepping the world. Tables of cases hold the expected
 * answers, with kTol allowing for the voxel grid. The two kinds of query report in opposite
 * senses: a true SamplePosition found ground, while a true Raycast was stopped.
 */
#include "NavTestWorld.h"

#include "engine/base/Log.h"

#include <cmath>
#include <vector>

namespace navtest {
namespace {

// A 10 × 10 floor around the origin with a raised "Not Walkable" block at
// x 1..2, z -1..1. The default bake keeps 0.5 m off walls and drops.
class KnownLayout : public NavTestWorld {
protected:
    void SetUp() override {
        Ground(-5, 5, -5, 5);
        // Stands on the floor from y 0 to 1. With the 0.5 m margin it leaves a hole of about x 0.5
        // to 2.5, z -1.5 to 1.5, and no ground on its top.
        NavMeshSurface* block = Ground(1, 2, -1, 1, "Not Walkable", 1.0f, 1.0f);
        (void)block;
        NavMesh::Build();
    }
};

constexpr float kTol = 0.35f;  // a voxel and a bit: edges sit on the voxel grid

// The expected point is read only when hit is true, so the misses leave it empty.
struct SampleCase {
    const char* name;
    glm::vec3 source;
    float maxDistance;
    int mask;
    bool hit;
    glm::vec3 expected;
};

// From x 8 the mesh edge near 4.5 is about 3.5 m away, so a reach of 2 misses and 5 finds it. In
// the block, (1.5, 0, 0) is 1 m from the nearest side, beyond its reach of 0.5. At z -0.9 the side
// at -1.5 is 0.6 m away and clearly the nearest. The mask ~1 drops bit 0, Walkable.
TEST_F(KnownLayout, SamplePositionFindsTheNearestPointWithinReach) {
    const SampleCase cases[] = {
        {"on the floor", {-3, 0, 3}, 1, NavMesh::AllAreas, true, {-3, 0, 3}},
        {"above, out of reach", {-3, 3, 3}, 1, NavMesh::AllAreas, false, {}},
        {"above, in reach", {-3, 3, 3}, 4, NavMesh::AllAreas, true, {-3, 0, 3}},
        {"beyond the edge, out of reach", {8, 0, 3}, 2, NavMesh::AllAreas, false, {}},
        {"beyond the edge, in reach", {8, 0, 3}, 5, NavMesh::AllAreas, true, {4.25f, 0, 3}},
        {"inside the block, out of reach", {1.5f, 0, 0}, 0.5f, NavMesh::AllAreas, false, {}},
        {"inside the block, in reach", {1.5f, 0, -0.9f}, 2, NavMesh::AllAreas, true, {1.5f, 0, -1.5f}},
        {"area not in the mask", {-3, 0, 3}, 1, ~1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.mask), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (c.hit) {
            EXPECT_NEAR(hit.position.x, c.expected.x, kTol);
            EXPECT_NEAR(hit.position.y, c.expected.y, kTol);
            EXPECT_NEAR(hit.position.z, c.expected.z, kTol);
            // The distance is measured in three dimensions: a point 3 m above the floor is 3 m
            // away, not 0.
            EXPECT_NEAR(hit.distance, glm::length(hit.position - c.source), 1e-4f);
            EXPECT_LE(hit.distance, c.maxDistance);
            EXPECT_EQ(hit.mask, 1 << NavMesh::GetAreaFromName("Walkable"));
        } else {
            // A miss leaves infinity in the position, so callers must look at the result before
            // they use the point.
            EXPECT_TRUE(std::isinf(hit.position.x));
        }
    }
}

struct RayCase {
    const char* name;
    glm::vec3 from, to;
    bool blocked;
    float hitX;  // where the ray ends along x
};

// The block's face at x 1 less 0.5 m stops the ray near 0.5. At z -3 the ray passes clear of the
// hole, which ends at -1.5.
TEST_F(KnownLayout, RaycastStopsAtEdgesAndHoles) {
    const RayCase cases[] = {
        {"open floor", {-3, 0, 0}, {0, 0, 0}, false, 0.0f},
        {"into the block", {-3, 0, 0}, {3, 0, 0}, true, 0.5f},
        {"past the block", {-3, 0, -3}, {3, 0, -3}, false, 3.0f},
        {"over the edge", {-3, 0, -3}, {9, 0, -3}, true, 4.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::Raycast(c.from, c.to, hit, NavMesh::AllAreas), c.blocked);
        EXPECT_EQ(hit.hit, c.blocked);
        // A ray that is not blocked reports its own end, so hitX is then the x of the target.
        EXPECT_NEAR(hit.position.x, c.hitX, kTol);
        // The rays run along x, so z must not drift; only x and y depend on the voxel grid.
        EXPECT_NEAR(hit.position.z, c.from.z, 1e-3f);
        EXPECT_NEAR(hit.position.y, 0.0f, kTol);
        EXPECT_NEAR(hit.distance, Flat(hit.position, c.from), kTol);
    }
}

TEST_F(KnownLayout, RaycastFromOffTheMeshIsBlockedAtOnce) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({20, 0, 0}, {0, 0, 0}, hit, NavMesh::AllAreas));
    // The start comes back exactly as given, not moved to the nearest ground.
    EXPECT_EQ(hit.position, glm::vec3(20, 0, 0));
    EXPECT_EQ(hit.distance, 0.0f);
}

// Bad input gets each query's refusing answer: nothing found for a sample, blocked for a ray. An
// infinite reach is a valid wish, but a NaN reach is not.
TEST_F(KnownLayout, QueriesRejectNonFiniteInput) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({inf, 0, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, nan, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 3}, hit, inf, NavMesh::AllAreas));  // unbounded reach is fine
    EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {nan, 0, 0}, hit, NavMesh::AllAreas));
}

// Runs without a world or a bake: area names and numbers can be looked up on their own.
TEST(NavMeshAreas, NamesNumbersAndNewAreas) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("ParkTile"), 3);
    EXPECT_EQ(NavMesh::GetAreaFromName("Enclosure"), 4);
    // The follower's keeper lookup mask 13 takes areas 0, 2 and 3 and leaves enclosures out.
    EXPECT_EQ(13 & (1 << NavMesh::GetAreaFromName("ParkTile")), 1 << 3);
    EXPECT_EQ(13 & (1 << NavMesh::GetAreaFromName("Enclosure")), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
    EXPECT_EQ(NavMesh::GetAreaFromName(""), -1);
    const int water = NavMesh::AddArea("Water");
    // Numbers 0 to 4 are taken, so a new area starts at 5 or later.
    EXPECT_GE(water, 5);
    EXPECT_EQ(NavMesh::AddArea("Water"), water);  // naming twice gives the same number
    EXPECT_EQ(NavMesh::GetAreaFromName("Water"), water);
    EXPECT_EQ(NavMesh::GetAreaName(water), "Water");
    LogCapture log;
    EXPECT_EQ(NavMesh::AddArea(""), -1);
    // A cost below 1 is refused and the old one stays. This and the empty name make the two errors
    // counted below.
    NavMesh::SetAreaCost(0, 0.5f);
    EXPECT_EQ(NavMesh::GetAreaCost(0), 1.0f);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

// A 20 × 20 floor cut in two by a fence from x -10 to 6 along z 0, with a
// gap at the east end, and an island at x 20..24 nothing reaches.
class FencedFloor : public NavTestWorld {
protected:
    void SetUp() override {
        Ground(-10, 10, -10, 10);
        // Starts at the floor's west edge, so that end is shut. In the east the mesh is open from
        // about x 6.5 to 9.5.
        Ground(-10, 6, -0.25f, 0.25f, "Not Walkable", 1.0f, 1.0f);
        Ground(20, 24, -2, 2);
        NavMesh::Build();
    }
    static float Length(const std::vector<glm::vec3>& corners) {
        float length = 0.0f;
        // Starting at 1 gives 0 for an empty list or a single corner and keeps i - 1 from wrapping
        // below zero.
        for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
        return length;
    }
};

TEST_F(FencedFloor, APathGoesRoundTheFenceThroughTheGap) {
    std::vector<glm::vec3> corners;
    ASSERT_EQ(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, corners), NavMeshPathStatus::PathComplete);
    ASSERT_GE(corners.size(), 3u) << "not straight across";
    EXPECT_NEAR(corners.front().x, 0.0f, kTol);
    EXPECT_NEAR(corners.front().z, -5.0f, kTol);
    EXPECT_NEAR(corners.back().z, 5.0f, kTol);
    bool throughGap = false;
    // The fence ends at 6, so a path round it has to bend beyond that.
    for (const auto& c : corners) throughGap |= c.x > 6.0f;
    EXPECT_TRUE(throughGap);
    // Each half runs at least from x 0 to 6.5 and over 5 m of z, about 8.2 m, so 16.4 in all, less
    // 1 m of slack. Straight through the fence would be only 10.
    EXPECT_GT(Length(corners), 2.0f * std::hypot(6.5f, 5.0f) - 1.0f);

    // In the open a path is the straight line.
    ASSERT_EQ(NavMesh::CalculatePath({-5, 0, -5}, {5, 0, -3}, NavMesh::AllAreas, corners), NavMeshPathStatus::PathComplete);
    // The same vector is used again, so two corners also show that the old path was replaced and
    // not added to.
    EXPECT_EQ(corners.size(), 2u);
}

TEST_F(FencedFloor, UnreachableOrOffTheMeshEnds) {
    std::vector<glm::vec3> corners;
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {22, 0, 0}, NavMesh::AllAreas, corners), NavMeshPathStatus::PathPartial)
        << "the island is on the mesh but not reachable";
    ASSERT_FALSE(corners.empty());
    EXPECT_LT(corners.back().x, 10.0f) << "the path ends on the near side";
    // 36 m from the nearest ground, the goal is not on the mesh at all, which makes the path
    // invalid rather than partial. The corners of the earlier call must be cleared as well.
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {60, 0, 0}, NavMesh::AllAreas, corners), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {0, std::nanf(""), 0}, NavMesh::AllAreas, corners),
              NavMeshPathStatus::PathInvalid);
}

}  // namespace
}  // namespace navtest
