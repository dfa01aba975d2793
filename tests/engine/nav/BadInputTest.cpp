// Values no park should have (from content or from code) must not crash,
// hang or read outside the navigation library's tables.
#include "NavTestWorld.h"

#include "engine/base/Log.h"

namespace navtest {
namespace {

// Lays a 20 × 20 m floor around the origin, bakes it and runs one frame, so each test begins on a
// finished mesh.
class OpenFloor : public NavTestWorld {
protected:
    void SetUp() override {
        Ground(-10, 10, -10, 10);
        NavMesh::Build();
        world.Step(kDt);
    }
    // The short reach of 0.3 m makes this a test of the spot itself: inside a hole, ground further
    // off than that does not count.
    bool OnMesh(const glm::vec3& p) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas);
    }
};

// 232 has no name in the enum, so the cast hands the agent a raw number. Agent() runs the callback
// while the object is still inactive, so the value is in place before the agent is first switched
// on.
TEST_F(OpenFloor, AvoidanceQualityOutsideItsTableStillWalks) {
    // The crowd keeps eight avoidance settings; a bigger number indexed past them.
    NavMeshAgent* a = Agent({-5, 0, 0}, [](NavMeshAgent& ag) { ag.obstacleAvoidanceType = static_cast<ObstacleAvoidanceType>(232); });
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    Walk(*a, 10.0f, [&] { return PathCompleted(*a); });
    EXPECT_LT(Flat(a->transform().position(), {5, 0, 0}), 0.1f);
}

// No arrival is asked for, only finite numbers. PathCompleted would be no use as a stop here:
// remainingDistance > NaN is false, so its distance check lets any distance through.
TEST_F(OpenFloor, SettingsThatAreNotFiniteNeverPutTheAgentAtNaN) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    NavMeshAgent* a = Agent({-5, 0, 0}, [&](NavMeshAgent& ag) {
        ag.speed = inf;
        ag.acceleration = nan;
        ag.radius = nan;
        ag.height = inf;
        ag.angularSpeed = nan;
        ag.stoppingDistance = nan;
    });
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    Walk(*a, 2.0f);
    const glm::vec3 p = a->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p.x << ", " << p.y << ", " << p.z;
    const glm::quat q = a->transform().rotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.y));
    EXPECT_TRUE(std::isfinite(a->remainingDistance()));
}

TEST_F(OpenFloor, ObstacleBiggerThanTheParkCarvesAllOfItAndNoMore) {
    // Two sizes, because 1e7 squared still fits a float while 1e30 squared (1e60) overflows to
    // infinity.
    for (float size : {1e7f, 1e30f}) {
        SCOPED_TRACE(size);
        NavMeshObstacle* huge = Wall({0, 0.5f, 0}, {size, 1, size});
        world.Step(kDt);  // carving is cut to the mesh, not to the obstacle
        EXPECT_FALSE(OnMesh({0, 0, 0}));
        EXPECT_FALSE(OnMesh({8, 0, -8}));
        // Each pass makes its own obstacle, so this one has to go before the next or the mesh
        // would stay carved. The hole closes at the next step, without a bake.
        huge->SetEnabled(false);
        world.Step(kDt);
        EXPECT_TRUE(OnMesh({0, 0, 0}));
        EXPECT_TRUE(OnMesh({8, 0, -8}));
    }
}

// With 0.5 m of agent radius added, the hole spans -2.5 to 10.5 on both axes, which touches the
// tile columns -8..0, 0..8 and 8..16.
TEST_F(OpenFloor, WideCylinderIsCarvedOverEveryTileItCovers) {
    // 6.5 m around the middle of a tile (agent radius included) covers nine
    // 8 m tiles; one carved piece reaches at most eight of them.
    GameObject* o = GameObject::Create("Pond");
    o->transform().SetPosition({4, 0.5f, 4});
    auto* pond = o->AddComponent<NavMeshObstacle>();
    pond->shape = NavMeshObstacleShape::Capsule;
    pond->radius = 6.0f;
    world.Step(kDt);
    // All within 6.5 m of the centre (4, 4): (8.2, 8.2) is 5.94 m away and (8.5, 0.5) is 5.70 m.
    // They lie in different tiles, so a tile left uncarved shows up.
    for (const glm::vec3& inside : {glm::vec3(4, 0, 4), glm::vec3(8.2f, 0, 8.2f), glm::vec3(-1, 0, 4), glm::vec3(4, 0, -1),
                                    glm::vec3(8.5f, 0, 0.5f)})
        EXPECT_FALSE(OnMesh(inside)) << inside.x << ", " << inside.z;
    // Just past the round edge: (-1.5, -1.5) is 7.78 m from the centre, so even OnMesh's 0.3 m
    // reach does not touch the hole. Carving the bounding square instead would fail here, as it
    // reaches -2.5.
    for (const glm::vec3& outside : {glm::vec3(-1.5f, 0, -1.5f), glm::vec3(-4, 0, 4), glm::vec3(4, 0, -4)})
        EXPECT_TRUE(OnMesh(outside)) << outside.x << ", " << outside.z;
}

TEST_F(OpenFloor, ObstacleFarFromTheMeshChangesNothingAndSurvivesARebake) {
    // Divided into 8 m tiles, 1e12 gives a tile number of 1.25e11, far more than a 32-bit int
    // holds.
    Wall({1e12f, 0.5f, 0}, {1, 1, 1});
    Wall({0, 0.5f, 1e30f}, {1, 1, 1});
    world.Step(kDt);
    // Rebuild redoes changed tiles and Build redoes all of them, so both ways of baking meet the
    // far obstacles.
    NavMesh::Rebuild();
    NavMesh::Build();
    world.Step(kDt);
    EXPECT_TRUE(OnMesh({0, 0, 0}));
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    Walk(*a, 10.0f, [&] { return PathCompleted(*a); });
    EXPECT_LT(Flat(a->transform().position(), {5, 0, 0}), 0.1f);
}

// One surface is too wide and the other too far out. Each must be named in its own error, while
// the good floor beside them still bakes and carries an agent.
TEST_F(NavTestWorld, SurfacesTooBigOrTooFarAreLeftOutWithAnError) {
    Ground(-5, 5, -5, 5);
    NavMeshSurface* big = Ground(-1e30f, 1e30f, -1, 1);
    NavMeshSurface* far = Ground(1e12f, 1e12f + 10, -5, 5);
    LogCapture log;
    NavMesh::Build();
    const std::string limit = " reaches beyond the navigation mesh's reach; it is left out";
    EXPECT_TRUE(log.ContainsError("NavMeshSurface: " + big->gameObject().Path() + limit));
    EXPECT_TRUE(log.ContainsError("NavMeshSurface: " + far->gameObject().Path() + limit));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.3f, NavMesh::AllAreas));
    // A 10 m floor around the origin needs about 2 × 2 tiles of 8 m, so a count under 64 shows
    // that the refused surfaces did not stretch the grid.
    EXPECT_LT(nav().tileCount(), 64);
    NavMeshAgent* a = Agent({-3, 0, 0});
    ASSERT_TRUE(a->SetDestination({3, 0, 0}));
    Walk(*a, 10.0f, [&] { return PathCompleted(*a); });
    EXPECT_LT(Flat(a->transform().position(), {3, 0, 0}), 0.1f);
}

TEST_F(NavTestWorld, BuildSettingsThatCannotBakeAreRefused) {
    Ground(-5, 5, -5, 5);
    const NavMeshBuildSettings good = NavMesh::GetBuildSettings();
    // Each case spoils one field through a lambda without captures, which converts to the plain
    // function pointer.
    struct Case {
        const char* name;
        void (*spoil)(NavMeshBuildSettings&);
    };
    const Case cases[] = {
        {"no tile", [](NavMeshBuildSettings& s) { s.tileSize = 0; }},
        {"tile wider than a layer can be", [](NavMeshBuildSettings& s) { s.tileSize = 300; }},
        {"no cell", [](NavMeshBuildSettings& s) { s.cellSize = 0.0f; }},
        {"no cell height", [](NavMeshBuildSettings& s) { s.cellHeight = -1.0f; }},
        {"not a radius", [](NavMeshBuildSettings& s) { s.agentRadius = std::nanf(""); }},
        {"negative height", [](NavMeshBuildSettings& s) { s.agentHeight = -2.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy each time, so one field is wrong per case and exactly one error is due.
        NavMeshBuildSettings bad = good;
        c.spoil(bad);
        LogCapture log;
        NavMesh::SetBuildSettings(bad);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_EQ(NavMesh::GetBuildSettings().tileSize, good.tileSize);
        EXPECT_EQ(NavMesh::GetBuildSettings().cellSize, good.cellSize);
        // NaN equals nothing, itself included, so this comparison also fails if the NaN radius was
        // stored.
        EXPECT_EQ(NavMesh::GetBuildSettings().agentRadius, good.agentRadius);
    }
    // After all the refusals the kept settings must still bake.
    NavMesh::Build();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.3f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace navtest
