/*
 * Bakes surfaces into a mesh and reads the result back through queries, tile counts and agents.
 * Build redoes every tile and Rebuild only those whose surfaces changed, and lastRebuiltTiles()
 * shows the difference. A changed surface shows in the mesh after a bake, while a changed obstacle
 * shows after a world step. The first tests share two islands and open or close the gap between
 * them by switching the bridge; the later ones start from a bare world and bake for themselves.
 */
#include "NavTestWorld.h"

#include "engine/base/Log.h"

namespace navtest {
namespace {

// Two long islands with a gap between x -2 and 2, and a bridge surface that
// starts switched off.
class Islands : public NavTestWorld {
protected:
    GameObject* bridge = nullptr;
    void SetUp() override {
        Ground(-30, -2, -3, 3);
        Ground(2, 30, -3, 3);
        // Overlaps each island by half a metre, so the ground is unbroken once it is on. Its 3 m
        // width leaves about 2 m to walk on after 0.5 m is kept off each side.
        NavMeshSurface* b = Ground(-2.5f, 2.5f, -1.5f, 1.5f);
        bridge = &b->gameObject();
        // Must come before the bake, or the gap would be closed from the start.
        bridge->SetActive(false);
        NavMesh::Build();
    }
};

TEST_F(Islands, SurfaceSwitchedOnAndRebakedOpensANewRoute) {
    NavMeshAgent* a = Agent({-8, 0, 0});
    const glm::vec3 goal(8, 0, 0);
    ASSERT_TRUE(a->SetDestination(goal));
    // PathCompleted also holds at the end of a partial path, so the walk ends at the gap, and
    // pathStatus tells the two kinds of arrival apart.
    Walk(*a, 10.0f, [&] { return PathCompleted(*a); });
    ASSERT_TRUE(PathCompleted(*a));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    // The ground ends at -2 and the bake keeps 0.5 m off the drop, so the mesh ends near -2.5; the
    // voxel grid can take a little more.
    EXPECT_NEAR(a->transform().position().x, -2.75f, 0.4f);  // as close as the island allows

    const int tiles = nav().tileCount();
    bridge->SetActive(true);
    NavMesh::Rebuild();
    EXPECT_GT(nav().lastRebuiltTiles(), 0);
    // The bridge lies across the origin, where four 8 m tiles meet.
    EXPECT_LE(nav().lastRebuiltTiles(), 4);  // the tiles round the bridge, not the whole park
    EXPECT_GE(nav().tileCount(), tiles);

    // The agent that stopped short goes on by itself.
    Walk(*a, 15.0f, [&] { return PathCompleted(*a); });
    ASSERT_TRUE(PathCompleted(*a));
    // No new SetDestination was given: the partial path has to turn into a complete one through
    // the rebuild alone.
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(Flat(a->transform().position(), goal), 0.06f);

    // Switched off again, the gap is back.
    bridge->SetActive(false);
    // Bakes through the surface's own call this time, although its object is inactive.
    bridge->GetComponent<NavMeshSurface>()->BuildNavMesh();
    NavMeshHit hit;
    // Raycast returns true when the way is blocked, so true means that the gap is there.
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, -2.75f, 0.4f);
}

TEST_F(Islands, RebuildTouchesOnlyChangedTilesAndBuildTouchesAll) {
    // Nothing has changed since the bake in SetUp, so no tile is due.
    NavMesh::Rebuild();
    EXPECT_EQ(nav().lastRebuiltTiles(), 0);
    NavMesh::Build();
    const int all = nav().lastRebuiltTiles();
    // Each island covers four columns and two rows of tiles, 16 in all for both, so 8 is a loose
    // lower bound.
    EXPECT_GE(all, 8);  // 60 m of islands over 8 m tiles
    // Moving one surface rebuilds the tiles it left and the ones it reached.
    bridge->SetActive(true);
    NavMesh::Rebuild();
    const int opened = nav().lastRebuiltTiles();
    // Keeps the height Ground gave it (top at 0, 0.2 thick, so centre at -0.1) and moves it onto
    // the second island. The four tiles it left and those around x 17.5 to 22.5 are due.
    bridge->transform().SetPosition({20, -0.1f, 0});
    NavMesh::Rebuild();
    EXPECT_LT(nav().lastRebuiltTiles(), all);
    EXPECT_GE(nav().lastRebuiltTiles(), opened);
}

TEST_F(Islands, ObstacleCarvingSurvivesARebake) {
    // Ten metres long across an island 6 m wide, so there is no way round it.
    NavMeshObstacle* w = Wall({-10, 0.5f, 0}, {1, 1, 10});
    world.Step(kDt);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::Raycast({-15, 0, 0}, {-5, 0, 0}, hit, NavMesh::AllAreas));
    bridge->SetActive(true);
    NavMesh::Build();  // every tile afresh, the wall's too
    EXPECT_TRUE(NavMesh::Raycast({-15, 0, 0}, {-5, 0, 0}, hit, NavMesh::AllAreas));
    // The wall's near face is at -10.5, and 0.5 m of agent radius puts the edge at -11.
    EXPECT_NEAR(hit.position.x, -11.0f, 0.35f);
    // Switching the object off gives the ground back at the next step, with no bake.
    w->gameObject().SetActive(false);
    world.Step(kDt);
    EXPECT_FALSE(NavMesh::Raycast({-15, 0, 0}, {-5, 0, 0}, hit, NavMesh::AllAreas));
}

TEST_F(Islands, AgentsStayOnTheMeshThroughRebakes) {
    NavMeshAgent* a = Agent({-20, 0, 0});
    ASSERT_TRUE(a->SetDestination({-4, 0, 0}));
    Walk(*a, 1.0f);
    bridge->SetActive(true);
    // Replaces every tile under an agent in mid-walk. It must stay on the mesh and still reach its
    // old goal without being sent again.
    NavMesh::Build();
    EXPECT_TRUE(a->isOnNavMesh());
    Walk(*a, 10.0f, [&] { return PathCompleted(*a); });
    EXPECT_LT(Flat(a->transform().position(), {-4, 0, 0}), 0.06f);
}

TEST_F(NavTestWorld, BakeWithoutSurfacesGivesAnEmptyMeshAndAnError) {
    LogCapture log;
    NavMesh::Build();
    EXPECT_TRUE(log.ContainsError("NavMesh: no active NavMeshSurface to bake; the mesh is empty"));
    EXPECT_EQ(nav().tileCount(), 0);
    NavMeshAgent* a = Agent({0, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    // Off the mesh PathCompleted is true at once, so code that waits for an arrival does not wait
    // forever.
    EXPECT_TRUE(PathCompleted(*a));
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
    world.Step(kDt);

    // A surface appears: the agent standing on it gets on the mesh at the bake.
    NavMeshSurface* floor = Ground(-5, 5, -5, 5);
    NavMesh::Rebuild();
    // Checked without a step in between: the bake itself puts the waiting agent on the mesh.
    EXPECT_TRUE(a->isOnNavMesh());
    // And off again when the last surface goes.
    floor->SetEnabled(false);
    NavMesh::Rebuild();
    world.Step(kDt);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_TRUE(PathCompleted(*a));
    EXPECT_EQ(nav().tileCount(), 0);
}

TEST_F(NavTestWorld, QueriesBeforeAnyBakeFindNothing) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
    // With no mesh to start from, a ray counts as blocked, while SamplePosition answers false.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {1, 0, 0}, hit, NavMesh::AllAreas));
    NavMeshAgent* a = Agent({0, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    world.Step(kDt);
}

TEST_F(NavTestWorld, SurfaceWithAnUnknownAreaIsLeftOutWithAnError) {
    NavMeshSurface* s = Ground(-5, 5, -5, 5, "Lava");
    LogCapture log;
    NavMesh::Build();
    EXPECT_TRUE(log.ContainsError("NavMeshSurface: unknown area \"Lava\" on " + s->gameObject().Path()));
    // It was the only surface, so leaving it out leaves no tiles.
    EXPECT_EQ(nav().tileCount(), 0);
}

TEST_F(NavTestWorld, RotatedAndScaledSurfacesBakeTheirWorldFootprint) {
    // A 2 × 10 strip scaled by 2 and turned 90°: it covers x -10..10, z -2..2.
    GameObject* o = GameObject::Create("Strip");
    auto* s = o->AddComponent<NavMeshSurface>();
    s->size = {2, 0.1f, 10};
    // Half the thickness down, so the top lies at y 0.
    s->center = {0, -0.05f, 0};
    o->transform().SetLocalScale({2, 1, 2});
    o->transform().SetEulerAngles({0, 90, 0});
    NavMesh::Build();
    NavMeshHit hit;
    // Needs both the turn and the scale: unturned, the strip reaches only x 2, and unscaled only x
    // 5.
    EXPECT_TRUE(NavMesh::SamplePosition({8, 0, 0}, hit, 0.3f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    // This spot would be on the strip if the turn were ignored.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 8}, hit, 0.3f, NavMesh::AllAreas));
}

TEST_F(NavTestWorld, BuildSettingsChangeTheBake) {
    Ground(-5, 5, -5, 5);
    NavMesh::Build();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::Raycast({0, 0, 0}, {9, 0, 0}, hit, NavMesh::AllAreas));
    // The floor ends at 5 and the default radius takes 0.5 off it, less a voxel or so.
    EXPECT_NEAR(hit.position.x, 4.25f, 0.3f);
    NavMeshAgent* a = Agent({0, 0, 0});
    NavMeshBuildSettings wide;
    wide.agentRadius = 1.5f;
    NavMesh::SetBuildSettings(wide);
    NavMesh::Build();
    ASSERT_TRUE(NavMesh::Raycast({0, 0, 0}, {9, 0, 0}, hit, NavMesh::AllAreas));
    // A radius of 1.5 moves the edge in by another metre. The accepted ranges, 3.95 to 4.55 and
    // 2.95 to 3.55, do not overlap, so the old mesh cannot pass.
    EXPECT_NEAR(hit.position.x, 3.25f, 0.3f);
    EXPECT_TRUE(a->isOnNavMesh());
}

}  // namespace
}  // namespace navtest
