// Baking: the active surfaces' boxes are binned into tiles, and only the tiles
// whose boxes changed since the last bake (see NavTileHash) are voxelised again
// and handed to the tile cache; obstacles over rebuilt tiles are carved again.
// A bake costs one voxelisation per changed tile (the expensive part: cells of
// cellSize metres across tileSize cells plus a border) and a hash of every
// tile's boxes; an unchanged park rebakes nothing.
#include "engine/nav/NavImpl.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/Transform.h"

namespace engine {

// Frees the Detour objects and resets what referred to them. Create also calls it when setup fails
// half way, which works because Detour's free functions ignore null.
void NavigationSystem::Impl::Destroy() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    crowdCapacity = 0;
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeTileCache(tileCache);
    tileCache = nullptr;
    dtFreeNavMesh(nav);
    nav = nullptr;
    // Old hashes would let the next bake skip tiles that the new, empty mesh does not have.
    // Obstacle refs and crowd indices are dropped below because they belong to the freed cache and
    // crowd.
    tileHashes.clear();
    for (auto& o : obstacles) {
        o.refs.clear();
        o.placed = false;
    }
    for (auto& a : agents) a.crowd = -1;
    built = false;
}

bool NavigationSystem::Impl::Create() {
    // Bake compares these with the current settings to tell whether the mesh can be kept.
    builtSettings = settings;
    NavTileBuilder builder(settings);
    const float tw = builder.tileWorldSize();

    // Zero-filling leaves the origin at (0, 0, 0), here and in dtNavMeshParams below. Bake relies
    // on this when it gets tile numbers by plain division.
    dtTileCacheParams tcp{};
    tcp.cs = settings.cellSize;
    tcp.ch = settings.cellHeight;
    tcp.width = settings.tileSize;
    tcp.height = settings.tileSize;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = kMaxTiles;
    tcp.maxObstacles = kMaxObstacles;
    tileCache = dtAllocTileCache();
    // The cache keeps the pointers to the allocator, compressor and mesh process, so these must
    // outlive it.
    if (!tileCache || dtStatusFailed(tileCache->init(&tcp, &alloc, &compressor, &meshProcess))) {
        Log::Error("NavMesh: could not set up the tile cache");
        // Leaves nav null, so the next Bake tries the setup again.
        Destroy();
        return false;
    }
    dtNavMeshParams np{};
    // The mesh measures a tile in world units while the cache above counts cells: 64 cells of 0.2
    // metres would make 12.8 here.
    np.tileWidth = tw;
    np.tileHeight = tw;
    np.maxTiles = kMaxTiles;
    np.maxPolys = kMaxPolysPerTile;
    nav = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    // The query is bound to nav, so nav must be initialised first, which the order of the tests
    // ensures. 4096 is the size of the query's node pool and bounds how far a search can spread.
    if (!nav || dtStatusFailed(nav->init(&np)) || !query || dtStatusFailed(query->init(nav, 4096))) {
        Log::Error("NavMesh: could not set up the mesh");
        Destroy();
        return false;
    }
    built = true;
    return CreateCrowd(std::max(64, crowdCapacity));
}

// Turns surfaces into world-space boxes with their corners and axis-aligned bounds. A surface that
// cannot be used is logged and skipped, so the others still bake.
std::vector<NavBox> NavigationSystem::Impl::CollectBoxes() {
    const NavTileBuilder builder(settings);
    const double tw = builder.tileWorldSize(), border = builder.borderWorldSize();
    std::vector<NavBox> boxes;
    boxes.reserve(surfaces.size());
    for (NavMeshSurface* s : surfaces) {
        const int area = NavMesh::GetAreaFromName(s->area);
        if (area < 0) {
            Log::Error("NavMeshSurface: unknown area \"" + s->area + "\" on " + s->gameObject().Path(), s);
            continue;
        }
        NavBox b;
        b.area = area;
        const Transform& t = s->transform();
        const glm::mat4 m = t.localToWorldMatrix();
        const glm::vec3 h = s->size * 0.5f;
        // The three low bits of i choose the side on x, y and z: i = 5 (binary 101) is +x, -y, +z.
        // Corners are transformed one by one because a rotated box is no longer aligned with the
        // axes.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local =
                s->center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
            b.corners[i] = glm::vec3(m * glm::vec4(local, 1.0f));
        }
        // Must come before the range test: comparisons with NaN are false, so a broken box could
        // pass it and reach the casts to int in Bake.
        if (!std::all_of(std::begin(b.corners), std::end(b.corners), Finite)) {
            Log::Error("NavMeshSurface: the box of " + s->gameObject().Path() + " is not finite", s);
            continue;
        }
        b.min = b.max = b.corners[0];
        for (const auto& c : b.corners) {
            b.min = glm::min(b.min, c);
            b.max = glm::max(b.max, c);
        }
        // Tile numbers are worked out wide: small cells over a far box overflow an int.
        const glm::vec3 far = glm::max(glm::abs(b.min), glm::abs(b.max));
        // The border is included because Bake widens the box by it. With far.x = 100, a border of
        // 1 and tiles of 12.8, reach is about 7.9 tiles.
        const double reach = (std::max(far.x, far.z) + border) / tw;
        if (glm::any(glm::greaterThan(far, glm::vec3(kMaxWorldExtent))) || reach > kMaxTileIndex) {
            Log::Error("NavMeshSurface: " + s->gameObject().Path() +
                           " reaches beyond the navigation mesh's reach; it is left out",
                       s);
            continue;
        }
        boxes.push_back(b);
    }
    return boxes;
}

void NavigationSystem::Impl::Bake(bool everything) {
    // Tiles made with different settings do not fit together in one mesh, so a difference in any
    // of these discards it whole.
    if (nav && !(builtSettings.agentRadius == settings.agentRadius &&
                 builtSettings.agentHeight == settings.agentHeight && builtSettings.agentClimb == settings.agentClimb &&
                 builtSettings.agentSlope == settings.agentSlope && builtSettings.cellSize == settings.cellSize &&
                 builtSettings.cellHeight == settings.cellHeight && builtSettings.tileSize == settings.tileSize)) {
        Destroy();
    }
    if (!nav && !Create()) return;
    // With no old hashes to match, the tiles that have boxes now all count as changed.
    if (everything) tileHashes.clear();

    const std::vector<NavBox> boxes = CollectBoxes();
    if (boxes.empty()) Log::Error("NavMesh: no active NavMeshSurface to bake; the mesh is empty");

    NavTileBuilder builder(settings);
    const float tw = builder.tileWorldSize();
    const float border = builder.borderWorldSize();
    std::map<TileKey, std::vector<const NavBox*>> perTile;
    const long long maxColumns = kMaxTiles;
    long long columns = 0;
    // Boxes are widened by the border because a tile is voxelised with one, so a box just outside
    // still shapes it. With tw = 10 and border = 1, a box from x = -0.5 to 9.5 becomes -1.5 to
    // 10.5 and lands in tiles -1, 0 and 1. A plain cast would round -0.15 to 0, hence floor.
    for (const NavBox& b : boxes) {
        // CollectBoxes keeps these tile numbers well inside an int.
        const int x0 = static_cast<int>(std::floor((b.min.x - border) / tw));
        const int x1 = static_cast<int>(std::floor((b.max.x + border) / tw));
        const int z0 = static_cast<int>(std::floor((b.min.z - border) / tw));
        const int z1 = static_cast<int>(std::floor((b.max.z + border) / tw));
        // Tested before the map is touched, so a huge box cannot fill it. The whole rectangle
        // counts, including tiles listed already, so the limit may be met early but is not passed.
        // The break leaves out the later boxes too.
        if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) + columns > maxColumns) {
            Log::Error("NavMesh: the surfaces cover more tiles than the mesh can hold; some are left out");
            break;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                // The lookup creates an empty list for a new tile, so an empty list marks the
                // first box there and columns counts distinct tiles.
                auto& list = perTile[{x, z}];
                if (list.empty()) ++columns;
                list.push_back(&b);
            }
    }

    TileHashes hashes;
    for (auto& [key, list] : perTile) hashes[key] = HashTile(key, list);
    const std::vector<TileKey> changed = ChangedTiles(tileHashes, hashes);

    for (const TileKey& key : changed) {
        // The old layers go first, since the tile cache refuses a layer whose place is taken.
        RemoveTiles(key);
        auto it = perTile.find(key);
        // No box reaches this tile any more, so removing it was all it needed.
        if (it == perTile.end()) continue;
        for (auto& layer : builder.BuildTile(key.x, key.z, it->second, compressor)) {
            // The flag below makes the cache the owner, and it releases the data with dtFree, so
            // the copy must come from dtAlloc. A refused layer stays ours and is freed here.
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
            std::memcpy(data, layer.data(), layer.size());
            if (dtStatusFailed(
                    tileCache->addTile(data, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                dtFree(data);
                Log::Error("NavMesh: the tile cache is full; a tile is left out");
            }
        }
        // The cache holds only compressed layers; this call makes the polygons in nav from them,
        // so it waits until the column's layers are all added.
        tileCache->buildNavMeshTilesAt(key.x, key.z, nav);
    }
    tileHashes = std::move(hashes);
    if (!tileHashes.empty()) {
        // Starting x and z inside out lets the first tile set both ends: tile 2 with tw = 10
        // covers 20 to 30. Height is not tracked per tile, so y gets a fixed wide range.
        meshMin = glm::vec3(kInf, -1e9f, kInf);
        meshMax = glm::vec3(-kInf, 1e9f, -kInf);
        for (auto& [key, h] : tileHashes) {
            meshMin.x = std::min(meshMin.x, static_cast<float>(key.x) * tw);
            meshMin.z = std::min(meshMin.z, static_cast<float>(key.z) * tw);
            meshMax.x = std::max(meshMax.x, static_cast<float>(key.x + 1) * tw);
            meshMax.z = std::max(meshMax.z, static_cast<float>(key.z + 1) * tw);
        }
    }
    lastRebuilt = static_cast<int>(changed.size());

    // Obstacles carve only the tiles that existed when they were placed,
    // so the ones over rebuilt tiles are placed again.
    std::set<TileKey> changedSet(changed.begin(), changed.end());
    for (auto& o : obstacles) {
        if (!o.placed) continue;
        if (everything || TouchesTiles(o.carved, changedSet, tw)) Uncarve(o);
    }
    UpdateObstacles();
    if (!changed.empty()) meshChanged = true;
    AfterMeshChange();
}

// Clears a column from both stores, because removing a compressed layer does not remove the
// polygons built from it. A column can hold several layers, one above the other. The null
// arguments leave freeing the data to Detour.
void NavigationSystem::Impl::RemoveTiles(const TileKey& key) {
    dtCompressedTileRef refs[NavTileBuilder::MaxLayers * 2];
    const int n = tileCache->getTilesAt(key.x, key.z, refs, NavTileBuilder::MaxLayers * 2);
    for (int i = 0; i < n; ++i) tileCache->removeTile(refs[i], nullptr, nullptr);
    const dtMeshTile* tiles[NavTileBuilder::MaxLayers * 2];
    const int m = nav->getTilesAt(key.x, key.z, tiles, NavTileBuilder::MaxLayers * 2);
    for (int i = 0; i < m; ++i) nav->removeTile(nav->getTileRef(tiles[i]), nullptr, nullptr);
}

// Tests a square around the obstacle's centre. Its half side is the half diagonal of the footprint
// plus 1, so it covers the obstacle however it is turned about the vertical: halves of 3 and 4
// give 6. A near miss may count as a touch, which only costs an extra carve.
bool NavigationSystem::Impl::TouchesTiles(const ObstacleFootprint& f, const std::set<TileKey>& tiles, float tw) {
    // By the tiles, not by the obstacle's span: an obstacle may be far bigger than the mesh.
    const double r = glm::length(glm::vec2(f.half.x, f.half.z)) + 1.0;
    for (const TileKey& t : tiles) {
        const double x0 = t.x * static_cast<double>(tw), z0 = t.z * static_cast<double>(tw);
        if (f.center.x + r >= x0 && f.center.x - r <= x0 + tw && f.center.z + r >= z0 && f.center.z - r <= z0 + tw)
            return true;
    }
    return false;
}

}  // namespace engine
