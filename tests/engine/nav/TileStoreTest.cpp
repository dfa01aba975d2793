// Tiles baked once are kept by what they were baked from and baked ahead of
// the bake while the game waits for it; either way the mesh must be the very
// mesh the tile cache builds itself.
#include <cstring>
#include <memory>

#include "NavTestWorld.h"

#include "engine/base/Log.h"
#include "engine/nav/NavImpl.h"
#include "engine/nav/NavTileStore.h"

namespace navtest {
namespace {

NavBox BoxOf(const glm::vec3& centre, const glm::vec3& size, float yawDegrees, int area) {
    NavBox b;
    b.area = area;
    const glm::mat3 turn = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        b.corners[i] = centre + turn * (local * size);
    }
    b.min = b.max = b.corners[0];
    for (const auto& c : b.corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

// A tile cache and mesh set up as the navigation system sets up its own.
struct CacheAndMesh {
    nav_detail::PlainCompressor compressor;
    nav_detail::AreaFlags flags;
    dtTileCacheAlloc alloc;
    dtTileCache* cache = dtAllocTileCache();
    dtNavMesh* nav = dtAllocNavMesh();

    explicit CacheAndMesh(const NavMeshBuildSettings& s) {
        dtTileCacheParams tcp{};
        tcp.cs = s.cellSize;
        tcp.ch = s.cellHeight;
        tcp.width = tcp.height = s.tileSize;
        tcp.walkableHeight = s.agentHeight;
        tcp.walkableRadius = s.agentRadius;
        tcp.walkableClimb = s.agentClimb;
        tcp.maxSimplificationError = 1.3f;
        tcp.maxTiles = 64;
        tcp.maxObstacles = 16;
        EXPECT_FALSE(dtStatusFailed(cache->init(&tcp, &alloc, &compressor, &flags)));
        dtNavMeshParams np{};
        np.tileWidth = np.tileHeight = static_cast<float>(s.tileSize) * s.cellSize;
        np.maxTiles = 64;
        np.maxPolys = 512;
        EXPECT_FALSE(dtStatusFailed(nav->init(&np)));
    }
    ~CacheAndMesh() {
        dtFreeTileCache(cache);
        dtFreeNavMesh(nav);
    }
    CacheAndMesh(const CacheAndMesh&) = delete;
    CacheAndMesh& operator=(const CacheAndMesh&) = delete;

    static unsigned char* Copy(const std::vector<unsigned char>& bytes) {
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
        std::memcpy(data, bytes.data(), bytes.size());
        return data;
    }
};

struct TileCase {
    const char* what;
    std::vector<NavBox> boxes;
    size_t layers;
};

TEST(BakedTile, NavigationTilesAreTheOnesTheTileCacheBuilds) {
    const int ground = NavMesh::GetAreaFromName("Walkable"), park = NavMesh::GetAreaFromName("ParkTile");
    const TileCase cases[] = {
        {"a flat ground", {BoxOf({4, -0.1f, 4}, {12, 0.2f, 12}, 0, ground)}, 1},
        {"a deck over the ground",
         {BoxOf({4, -0.1f, 4}, {12, 0.2f, 12}, 0, ground), BoxOf({4, 3.0f, 4}, {5, 0.2f, 5}, 0, park)},
         2},
        {"a turned slab beside a wall",
         {BoxOf({3, -0.1f, 5}, {6, 0.2f, 4}, 30, park), BoxOf({6, 0.5f, 2}, {1, 1, 6}, 0, NavMesh::NotWalkable)},
         1},
        {"only a wall, nothing to walk", {BoxOf({4, 1.0f, 4}, {0.5f, 2, 0.5f}, 0, NavMesh::NotWalkable)}, 0},
    };
    const NavMeshBuildSettings settings;
    const NavTileBuilder builder(settings);
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const NavBox*> list;
        for (const NavBox& b : c.boxes) list.push_back(&b);
        CacheAndMesh theirs(settings), ours(settings);
        const BakedTile baked = builder.BakeTile(0, 0, list, ours.compressor, ours.flags);
        EXPECT_EQ(baked.size(), c.layers);
        for (const BakedLayer& l : baked) {
            theirs.cache->addTile(CacheAndMesh::Copy(l.cacheData), static_cast<int>(l.cacheData.size()),
                                  DT_COMPRESSEDTILE_FREE_DATA, nullptr);
            if (l.navData.empty()) continue;
            ASSERT_FALSE(dtStatusFailed(ours.nav->addTile(CacheAndMesh::Copy(l.navData),
                                                          static_cast<int>(l.navData.size()), DT_TILE_FREE_DATA, 0,
                                                          nullptr)));
        }
        theirs.cache->buildNavMeshTilesAt(0, 0, theirs.nav);
        for (int layer = 0; layer < NavTileBuilder::MaxLayers; ++layer) {
            const dtMeshTile* a = theirs.nav->getTileAt(0, 0, layer);
            const dtMeshTile* b = ours.nav->getTileAt(0, 0, layer);
            ASSERT_EQ(a != nullptr, b != nullptr) << "layer " << layer;
            if (!a) continue;
            ASSERT_EQ(a->dataSize, b->dataSize) << "layer " << layer;
            EXPECT_EQ(std::memcmp(a->data, b->data, static_cast<size_t>(a->dataSize)), 0) << "layer " << layer;
        }
    }
}

TEST(NavTileStoreTest, KeepsTheMostRecentlyUsedTilesWithinItsCapacity) {
    NavTileStore& store = NavTileStore::Instance();
    store.Clear();
    const size_t tileBytes = NavTileStore::Capacity / 4;
    auto tileOf = [&] {
        auto t = std::make_shared<BakedTile>(1);
        t->front().cacheData.assign(tileBytes, 1);
        return std::shared_ptr<const BakedTile>(std::move(t));
    };
    store.Put("a", tileOf());
    store.Put("b", tileOf());
    store.Put("c", tileOf());
    ASSERT_TRUE(store.Find("a"));  // a is now the most recent
    store.Put("d", tileOf());      // past the capacity: b, the least recent, goes
    EXPECT_LE(store.bytes(), NavTileStore::Capacity);
    EXPECT_TRUE(store.Find("a"));
    EXPECT_FALSE(store.Find("b"));
    EXPECT_TRUE(store.Find("c"));
    EXPECT_TRUE(store.Find("d"));
    store.Clear();
    EXPECT_EQ(store.bytes(), 0u);
}

// Two islands with a gap between x -2 and 2, and a bridge that starts off.
class BakedAhead : public NavTestWorld {
protected:
    GameObject* bridge = nullptr;
    void SetUp() override {
        NavTileStore::Instance().Clear();
        Ground(-30, -2, -3, 3);
        Ground(2, 30, -3, 3);
        bridge = &Ground(-2.5f, 2.5f, -1.5f, 1.5f)->gameObject();
        bridge->SetActive(false);
    }
    void TearDown() override { NavTileStore::Instance().Clear(); }

    // Steps frames until the tiles are baked ahead; one tile a frame at least.
    void StepUntilBakedAhead() {
        for (int i = 0; i < 200 && nav().tilesBakingAhead() > 0; ++i) world.Step(kDt);
        ASSERT_EQ(nav().tilesBakingAhead(), 0);
    }

    static std::vector<glm::vec3> Route() {
        std::vector<glm::vec3> corners;
        NavMesh::CalculatePath({-20, 0, 0}, {20, 0, 0}, NavMesh::AllAreas, corners);
        return corners;
    }
};

TEST_F(BakedAhead, TheBakeAfterASurfaceCameFindsItsTilesBakedAndTheMeshIsTheSame) {
    StepUntilBakedAhead();
    NavMesh::Rebuild();
    EXPECT_GE(nav().lastRebuiltTiles(), 8);
    EXPECT_EQ(nav().lastVoxelisedTiles(), 0);

    bridge->SetActive(true);
    EXPECT_GT(nav().tilesBakingAhead(), 0);
    StepUntilBakedAhead();
    NavMesh::Rebuild();
    EXPECT_GT(nav().lastRebuiltTiles(), 0);
    EXPECT_EQ(nav().lastVoxelisedTiles(), 0);
    const std::vector<glm::vec3> ahead = Route();
    ASSERT_GE(ahead.size(), 2u);
    EXPECT_NEAR(ahead.back().x, 20.0f, 0.1f);  // across the bridge

    // The same park voxelised in the bake itself gives the same route.
    NavTileStore::Instance().Clear();
    NavMesh::Build();
    EXPECT_EQ(nav().lastVoxelisedTiles(), nav().lastRebuiltTiles());
    EXPECT_EQ(Route(), ahead);
}

TEST_F(BakedAhead, AParkBakedAgainUnchangedVoxelisesNothingAndAChangedTileIsBakedAfresh) {
    NavMesh::Build();  // straight away: nothing was baked ahead
    const int all = nav().lastRebuiltTiles();
    EXPECT_EQ(nav().lastVoxelisedTiles(), all);
    NavMesh::Build();  // every tile again, as when the level is entered again
    EXPECT_EQ(nav().lastRebuiltTiles(), all);
    EXPECT_EQ(nav().lastVoxelisedTiles(), 0);

    // A surface moved by a little: its tiles are no longer the stored ones.
    bridge->SetActive(true);
    bridge->transform().SetPosition(bridge->transform().position() + glm::vec3(0, 0, 0.5f));
    NavMesh::Rebuild();
    EXPECT_GT(nav().lastRebuiltTiles(), 0);
    EXPECT_EQ(nav().lastVoxelisedTiles(), nav().lastRebuiltTiles());

    // Other build settings make other tiles.
    NavMeshBuildSettings s = NavMesh::GetBuildSettings();
    s.cellSize = 0.3f;
    NavMesh::SetBuildSettings(s);
    NavMesh::Rebuild();
    EXPECT_EQ(nav().lastVoxelisedTiles(), nav().lastRebuiltTiles());
    NavMesh::SetBuildSettings(NavMeshBuildSettings());
}

TEST_F(BakedAhead, ASurfaceTheBakeRefusesIsReportedOnceByTheBakeAlone) {
    LogCapture log;
    Ground(-1, 1, 10, 12, "NoSuchArea");
    StepUntilBakedAhead();
    EXPECT_EQ(log.Lines().size(), 0u);
    NavMesh::Rebuild();
    EXPECT_EQ(log.Count("NavMeshSurface: unknown area \"NoSuchArea\" on Ground NoSuchArea"), 1u);
}

}  // namespace
}  // namespace navtest
