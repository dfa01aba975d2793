#include "NavTestWorld.h"

#include "engine/base/Log.h"

namespace navtest {
namespace {

// A 20 × 20 floor with a carved wall across the middle: x -1..1, z -7..7.
class WalledFloor : public NavTestWorld {
protected:
    // Kept so that tests can switch the obstacle off or move it after the mesh is built.
    NavMeshObstacle* wall = nullptr;
    void SetUp() override {
        Ground(-10, 10, -10, 10);
        wall = Wall({0, 0.5f, 0}, {2, 1, 14});
        // The mesh is built from the ground first. The obstacle is cut out only in the following
        // step, so without that step the middle would still be walkable.
        NavMesh::Build();
        world.Step(kDt);  // carves the wall
    }
};

struct StopCase {
    const char* name;
    float stoppingDistance;
    bool autoBraking;
};

TEST_F(WalledFloor, AgentWalksAroundTheObstacleAndStopsWithinItsStoppingDistance) {
    const StopCase cases[] = {{"exact stop", 0.0f, true}, {"braking", 1.5f, true}, {"no braking", 1.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = Agent({-6, 0, 0}, [&](NavMeshAgent& ag) {
            ag.stoppingDistance = c.stoppingDistance;
            ag.autoBraking = c.autoBraking;
        });
        ASSERT_TRUE(a->isOnNavMesh());
        const glm::vec3 goal(6, 0, 0);
        ASSERT_TRUE(a->SetDestination(goal));
        // The path is still pending right after the call, and PathCompleted must be false
        // meanwhile, or a loop polling it would end before the agent had moved.
        EXPECT_TRUE(a->pathPending());
        EXPECT_FALSE(PathCompleted(*a));
        const auto trail = Walk(*a, 30.0f, [&] { return PathCompleted(*a); });
        ASSERT_TRUE(PathCompleted(*a)) << "still " << Flat(a->transform().position(), goal) << " m away";
        // The wall's half sizes of 1 and 7 plus the 0.5 margin give 1.5 and 7.5. The bounds sit
        // 0.1 inside that to allow for small deviations.
        for (const auto& p : trail) {
            // Never through the wall (nor its 0.5 m margin).
            EXPECT_FALSE(std::abs(p.x) < 1.4f && std::abs(p.z) < 7.4f) << p.x << ", " << p.z;
        }
        const float left = Flat(a->transform().position(), goal);
        EXPECT_LE(left, c.stoppingDistance + 0.05f);
        // For a stopping distance of 1.5 this accepts rests between 0.75 and 1.55 from the goal.
        // For 0 the lower bound says nothing and only the upper one counts.
        EXPECT_GE(left, c.stoppingDistance * 0.5f);  // stopped short, did not walk onto the goal
        EXPECT_LE(a->remainingDistance(), a->stoppingDistance);
        EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
        EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
        const glm::vec3 rest = a->transform().position();
        Walk(*a, 1.0f);
        EXPECT_LT(glm::length(a->transform().position() - rest), 0.01f);  // it stays stopped
        // Each case adds its own agent to the same world. The finished one is switched off so that
        // it does not stand at the goal the next one heads for.
        a->gameObject().SetActive(false);
    }
}

TEST_F(WalledFloor, SwitchingTheObstacleOffOpensTheStraightWay) {
    wall->SetEnabled(false);
    NavMeshAgent* a = Agent({-6, 0, 0});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    const auto trail = Walk(*a, 20.0f, [&] { return PathCompleted(*a); });
    ASSERT_TRUE(PathCompleted(*a));
    // A way round the wall would reach beyond 7 in z, so staying under 1 proves that the agent
    // went straight across.
    for (const auto& p : trail) EXPECT_LT(std::abs(p.z), 1.0f);
    // Switched on again, it is carved again: its middle is no longer on the mesh.
    wall->SetEnabled(true);
    world.Step(kDt);
    NavMeshHit hit;
    // The nearest mesh lies 1.5 from the centre, counting the margin, so a search radius of 1
    // finds nothing.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
}

TEST_F(WalledFloor, MovingAnObstacleCarvesItAtItsNewPlace) {
    NavMeshHit hit;
    // Establishes the starting state, blocked at the centre and free at x 5, so that the later
    // checks show a change.
    ASSERT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    wall->transform().SetPosition({5, 0.5f, 0});
    wall->transform().SetEulerAngles({0, 90, 0});  // now across x: x 0..10 blocked near z 0
    world.Step(kDt);
    // The turned wall is 14 long and centred on x 5, so it still covers x 0 at z 0. The old place
    // is therefore probed at z 3, which only the former position blocked.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 3}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({9, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    // The wall now reaches 1 in z, or 1.5 with its margin, so z 2 is free again.
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 2}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(WalledFloor, StoppedAgentKeepsItsPathAndResumes) {
    // The lane at z -8 passes the end of the wall, so the walk is straight and only the stop
    // interrupts it.
    NavMeshAgent* a = Agent({-6, 0, -8});
    ASSERT_TRUE(a->SetDestination({6, 0, -8}));
    Walk(*a, 1.0f);
    a->isStopped = true;
    // Gives the agent time to come to rest before the position it must hold is recorded.
    Walk(*a, 2.0f);
    const glm::vec3 held = a->transform().position();
    Walk(*a, 1.0f);
    EXPECT_LT(glm::length(a->transform().position() - held), 0.01f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    // Stopping is a pause: the path is kept, so clearing the flag is enough to go on without a new
    // destination.
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(PathCompleted(*a));
    a->isStopped = false;
    Walk(*a, 20.0f, [&] { return PathCompleted(*a); });
    EXPECT_LT(Flat(a->transform().position(), {6, 0, -8}), 0.06f);
}

TEST_F(WalledFloor, AgentTurnsTowardItsWayAtItsAngularSpeed) {
    NavMeshAgent* a = Agent({-6, 0, -8}, [](NavMeshAgent& ag) { ag.angularSpeed = 90.0f; });
    a->transform().SetEulerAngles({0, 180, 0});  // facing -z; the goal lies along +x
    ASSERT_TRUE(a->SetDestination({6, 0, -8}));
    float previous = 180.0f;
    for (int i = 0; i < 20; ++i) {
        world.Step(kDt);
        const glm::vec3 f = a->transform().forward();
        // With atan2(x, z) the yaw is 180 when facing -z and 90 when facing +x. The turn stays
        // between those two, so successive angles can be subtracted without wrapping.
        const float yaw = glm::degrees(std::atan2(f.x, f.z));
        EXPECT_LE(std::abs(yaw - previous), 90.0f * kDt + 0.01f);
        previous = yaw;
    }
    // A quarter turn at 90 degrees per second takes one second, so two more seconds are ample to
    // finish it.
    Walk(*a, 2.0f);
    EXPECT_GT(a->transform().forward().x, 0.99f);
}

TEST_F(WalledFloor, AgentAwayFromTheMeshIsOffItAndSaysSo) {
    NavMeshAgent* a = Agent({50, 0, 50});
    EXPECT_FALSE(a->isOnNavMesh());
    // An agent off the mesh counts as completed although its remaining distance is infinite, so
    // code waiting on PathCompleted does not hang.
    EXPECT_TRUE(PathCompleted(*a));
    EXPECT_FALSE(a->SetDestination({0, 0, 5}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    Walk(*a, 0.5f);
    EXPECT_EQ(a->transform().position(), glm::vec3(50, 0, 50));  // left where it is
    // A warp to a place without mesh fails and leaves the position unchanged. The next one
    // succeeds and brings the agent onto the mesh.
    EXPECT_FALSE(a->Warp({60, 0, 60}));
    EXPECT_EQ(a->transform().position(), glm::vec3(50, 0, 50));
    ASSERT_TRUE(a->Warp({-5, 0, 5}));
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(glm::length(a->transform().position() - glm::vec3(-5, 0, 5)), 0.3f);
    EXPECT_TRUE(a->SetDestination({-5, 0, -9}));
}

TEST_F(WalledFloor, DestinationsOffTheMeshNeverBreakTheAgent) {
    const float inf = std::numeric_limits<float>::infinity();
    NavMeshAgent* a = Agent({-6, 0, -8});
    EXPECT_FALSE(a->SetDestination({inf, inf, inf}));  // what a failed sample hands back
    EXPECT_FALSE(a->SetDestination({std::nanf(""), 0, 0}));
    EXPECT_FALSE(a->SetDestination({200, 0, 0}));
    EXPECT_FALSE(a->hasPath());
    // An agent that is on the mesh but has no path reports 0, unlike one off the mesh, which
    // reports infinity.
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_TRUE(PathCompleted(*a));
    // Just past the edge: the agent goes to the nearest point of the mesh.
    ASSERT_TRUE(a->SetDestination({-11, 0, -8}));
    Walk(*a, 10.0f, [&] { return PathCompleted(*a); });
    EXPECT_TRUE(PathCompleted(*a));
    // The mesh ends short of the floor's edge at -10, so the agent halts inside it.
    EXPECT_NEAR(a->transform().position().x, -9.25f, 0.35f);
    // Inside the carved wall: the nearest reachable point beside it.
    ASSERT_TRUE(a->SetDestination({0, 0, -2}));
    Walk(*a, 20.0f, [&] { return PathCompleted(*a); });
    EXPECT_TRUE(PathCompleted(*a));
    // Either side of the wall is equally near, hence the absolute value. The carved face lies at
    // 1.5.
    EXPECT_NEAR(std::abs(a->transform().position().x), 1.5f, 0.4f);
}

TEST_F(WalledFloor, ResetPathWarpAndDisableDropThePath) {
    NavMeshAgent* a = Agent({-6, 0, -8});
    ASSERT_TRUE(a->SetDestination({6, 0, -8}));
    Walk(*a, 0.5f);
    EXPECT_TRUE(a->hasPath());
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    ASSERT_TRUE(a->SetDestination({6, 0, -8}));
    ASSERT_TRUE(a->Warp({-6, 0, 8}));
    // The warp succeeds but drops both the path and any pending request, so the caller must set
    // the destination again.
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    ASSERT_TRUE(a->SetDestination({6, 0, 8}));
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    // A disabled agent is off the mesh and refuses destinations. Enabling it puts it back on, but
    // without the path it had before.
    EXPECT_FALSE(a->SetDestination({6, 0, 8}));
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
}

TEST_F(WalledFloor, MovingTheTransformByHandMovesTheAgent) {
    NavMeshAgent* a = Agent({-6, 0, -8});
    ASSERT_TRUE(a->SetDestination({-6, 0, 8}));
    world.Step(kDt);
    a->transform().SetPosition({6, 0, -8});  // e.g. a jump tween
    // No new destination is set: the agent must find its way from where it was put, on the other
    // side of the wall.
    Walk(*a, 20.0f, [&] { return PathCompleted(*a); });
    EXPECT_TRUE(PathCompleted(*a));
    EXPECT_LT(Flat(a->transform().position(), {-6, 0, 8}), 0.06f);  // still heading for its destination
}

TEST_F(WalledFloor, ManyAgentsAllGetOnTheMeshAndCopiesAreSeparateAgents) {
    std::vector<NavMeshAgent*> agents;
    // Ten columns 0.8 apart and fifteen rows 1.2 apart span x -9 to -1.8 and z -9 to 7.8, which
    // keeps the grid left of the wall's margin at -1.5. The spacing exceeds the agents' 0.6
    // diameter.
    for (int i = 0; i < 150; ++i)
        agents.push_back(Agent({-9.0f + static_cast<float>(i % 10) * 0.8f, 0, -9.0f + static_cast<float>(i / 10) * 1.2f},
                               [](NavMeshAgent& ag) { ag.radius = 0.3f; }));
    for (auto* a : agents) EXPECT_TRUE(a->isOnNavMesh());
    GameObject* copy = Instantiate(agents[0]->gameObject());
    auto* twin = copy->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(twin->isOnNavMesh());
    // The 150 originals plus the copy, which has registered an agent of its own.
    EXPECT_EQ(nav().agentCount(), 151);
    ASSERT_TRUE(agents[0]->SetDestination({6, 0, -8}));
    EXPECT_FALSE(twin->hasPath());
    Walk(*agents[0], 1.0f);
    for (auto* a : agents) EXPECT_TRUE(a->isOnNavMesh());
}

// Floor strips around an "Enclosure" block that joins the two sides directly.
class EnclosureLayout : public NavTestWorld {
protected:
    void SetUp() override {
        Ground(-10, -6, -10, 10);            // left column
        Ground(6, 10, -10, 10);              // right column
        Ground(-6, 6, -10, -6);              // bottom row: the long way round
        Ground(-6, 6, -2, 2, "Enclosure");   // the short way, inside an enclosure
        NavMesh::Build();
    }
    // The x limit is a little inside the block's edge at 6, so brushing the border from a side
    // column does not count as entering.
    static bool InEnclosure(const glm::vec3& p) { return std::abs(p.x) < 5.9f && std::abs(p.z) < 2.0f; }
};

TEST_F(EnclosureLayout, AreaMaskKeepsTheAgentOutOfTheEnclosure) {
    // A mask holds one bit per area index, so the index has to be shifted before it is combined or
    // removed.
    const int enclosureBit = 1 << NavMesh::GetAreaFromName("Enclosure");
    const struct {
        const char* name;
        int mask;
        bool crosses;
    } cases[] = {{"all areas", NavMesh::AllAreas, true}, {"without the enclosure", NavMesh::AllAreas & ~enclosureBit, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = Agent({-8, 0, 0}, [&](NavMeshAgent& ag) { ag.areaMask = c.mask; });
        ASSERT_TRUE(a->SetDestination({8, 0, 0}));
        const auto trail = Walk(*a, 40.0f, [&] { return PathCompleted(*a); });
        ASSERT_TRUE(PathCompleted(*a));
        EXPECT_LT(Flat(a->transform().position(), {8, 0, 0}), 0.06f);
        bool entered = false;
        for (const auto& p : trail) entered |= InEnclosure(p);
        // The first case must enter the enclosure. That shows the short way is preferred when
        // allowed, so the detour in the second case is due to the mask.
        EXPECT_EQ(entered, c.crosses);
        a->gameObject().SetActive(false);
    }
}

TEST_F(EnclosureLayout, EnclosureOnlyAgentStaysInsideAndDestinationsOutsideItsAreasFail) {
    const int enclosureBit = 1 << NavMesh::GetAreaFromName("Enclosure");
    NavMeshAgent* caged = Agent({0, 0, 0}, [&](NavMeshAgent& ag) { ag.areaMask = enclosureBit; });
    ASSERT_TRUE(caged->isOnNavMesh());
    // The goal is 2 m beyond the enclosure's edge at x -6. The request is accepted, but the agent
    // ends at the edge because its mask excludes the column outside.
    ASSERT_TRUE(caged->SetDestination({-8, 0, 0}));  // within reach of the enclosure's edge
    Walk(*caged, 20.0f, [&] { return PathCompleted(*caged); });
    EXPECT_TRUE(PathCompleted(*caged));
    EXPECT_GT(caged->transform().position().x, -6.05f);
    // This point is over 6 m from the enclosure, too far to be moved onto it, so the request is
    // refused.
    EXPECT_FALSE(caged->SetDestination({-8, 0, 8}));  // nothing of its area near
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-8, 0, 8}, hit, 1.0f, enclosureBit));
    // The same point is found with bit 0, the area of ground laid without a name, so the failure
    // above comes from the mask and not from a gap in the floor.
    EXPECT_TRUE(NavMesh::SamplePosition({-8, 0, 8}, hit, 1.0f, 1));
}

TEST_F(EnclosureLayout, AnAgentIsPlacedOnGroundOnlyItsOwnMaskWalks) {
    // The first agent's mask leaves the enclosure out; one that walks only
    // the enclosure is still placed on it (and not on the first one's terms).
    const int enclosureBit = 1 << NavMesh::GetAreaFromName("Enclosure");
    NavMeshAgent* outside = Agent({-8, 0, 0}, [&](NavMeshAgent& ag) { ag.areaMask = NavMesh::AllAreas & ~enclosureBit; });
    ASSERT_TRUE(outside->isOnNavMesh());
    NavMeshAgent* caged = Agent({0, 0, 0}, [&](NavMeshAgent& ag) { ag.areaMask = enclosureBit; });
    for (int i = 0; i < 5; ++i) world.Step(kDt);
    EXPECT_TRUE(caged->isOnNavMesh());
    EXPECT_TRUE(outside->isOnNavMesh());
}

}  // namespace
}  // namespace navtest
