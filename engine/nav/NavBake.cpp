// Baking: the active surfaces' boxes are binned into tiles, and only the tiles
// whose boxes changed since the last bake (see NavTileHash) are voxelised again
// and handed to the tile cache; obstacles over rebuilt tiles are carved again.
// A bake costs one voxelisation per changed tile (the expensive part: cells of
// cellSize metres across tileSize cells plus a border) and a hash of every
// tile's boxes; an unchanged park rebakes nothing. Voxelised tiles are kept
// in the NavTileStore by what they were baked from, and once surfaces come or
// go the tiles that changed are baked ahead, a few milliseconds a frame, so
// the bake that follows mostly finds them there.
#include "engine/nav/NavImpl.h"

#include <algorithm>
#include <chrono>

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

std::vector<NavBox> NavigationSystem::Impl::CollectBoxes(bool quiet) {
    const NavTileBuilder builder(settings);
    const double tw = builder.tileWorldSize(), border = builder.borderWorldSize();
    std::vector<NavBox> boxes;
    boxes.reserve(surfaces.size());
    for (NavMeshSurface* s : surfaces) {
        const int area = NavMesh::GetAreaFromName(s->area);
        if (area < 0) {
            if (!quiet)
                Log::Error("NavMeshSurface: unknown area \"" + s->area + "\" on " + s->gameObject().Path(), s);
            continue;
        }
        NavBox b;
        b.area = area;
        const Transform& t = s->transform();
        const glm::mat4 m = t.localToWorldMatrix();
        const glm::vec3 h = s->size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local =
                s->center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
            b.corners[i] = glm::vec3(m * glm::vec4(local, 1.0f));
        }
        if (!std::all_of(std::begin(b.corners), std::end(b.corners), Finite)) {
            if (!quiet) Log::Error("NavMeshSurface: the box of " + s->gameObject().Path() + " is not finite", s);
            continue;
        }
        b.min = b.max = b.corners[0];
        for (const auto& c : b.corners) {
            b.min = glm::min(b.min, c);
            b.max = glm::max(b.max, c);
        }
        // Tile numbers are worked out wide: small cells over a far box overflow an int.
        const glm::vec3 far = glm::max(glm::abs(b.min), glm::abs(b.max));
        const double reach = (std::max(far.x, far.z) + border) / tw;
        if (glm::any(glm::greaterThan(far, glm::vec3(kMaxWorldExtent))) || reach > kMaxTileIndex) {
            if (!quiet)
                Log::Error("NavMeshSurface: " + s->gameObject().Path() +
                           " reaches beyond the navigation mesh's reach; it is left out",
                       s);
            continue;
        }
        boxes.push_back(b);
    }
    return boxes;
}

bool NavigationSystem::Impl::BuiltWithSettings() const {
    const NavMeshBuildSettings& b = builtSettings;
    return nav && b.agentRadius == settings.agentRadius && b.agentHeight == settings.agentHeight &&
           b.agentClimb == settings.agentClimb && b.agentSlope == settings.agentSlope &&
           b.cellSize == settings.cellSize && b.cellHeight == settings.cellHeight && b.tileSize == settings.tileSize;
}

void NavigationSystem::Impl::Bake(bool everything) {
    if (nav && !BuiltWithSettings()) Destroy();
    if (!nav && !Create()) return;
    if (everything) tileHashes.clear();

    const std::vector<NavBox> boxes = CollectBoxes();
    if (boxes.empty()) Log::Error("NavMesh: no active NavMeshSurface to bake; the mesh is empty");

    NavTileBuilder builder(settings);
    const float tw = builder.tileWorldSize();
    const TilePlan perTile = PlanTiles(boxes, true);

    TileHashes hashes;
    for (auto& [key, list] : perTile) hashes[key] = HashTile(key, list);
    const std::vector<TileKey> changed = ChangedTiles(tileHashes, hashes);

    lastVoxelised = 0;
    const std::unordered_set<dtCompressedTileRef> carved = CarvedTiles();
    for (const TileKey& key : changed) {
        RemoveTiles(key);
        auto it = perTile.find(key);
        if (it == perTile.end()) continue;
        AddBaked(key, *BakedFor(key, it->second), carved);
    }
    tileHashes = std::move(hashes);
    if (!tileHashes.empty()) {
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

NavigationSystem::Impl::TilePlan NavigationSystem::Impl::PlanTiles(const std::vector<NavBox>& boxes,
                                                                   bool report) const {
    const NavTileBuilder builder(settings);
    const float tw = builder.tileWorldSize();
    const float border = builder.borderWorldSize();
    TilePlan perTile;
    const long long maxColumns = kMaxTiles;
    long long columns = 0;
    for (const NavBox& b : boxes) {
        // CollectBoxes keeps these tile numbers well inside an int.
        const int x0 = static_cast<int>(std::floor((b.min.x - border) / tw));
        const int x1 = static_cast<int>(std::floor((b.max.x + border) / tw));
        const int z0 = static_cast<int>(std::floor((b.min.z - border) / tw));
        const int z1 = static_cast<int>(std::floor((b.max.z + border) / tw));
        if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) + columns > maxColumns) {
            if (report) Log::Error("NavMesh: the surfaces cover more tiles than the mesh can hold; some are left out");
            break;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto& list = perTile[{x, z}];
                if (list.empty()) ++columns;
                list.push_back(&b);
            }
    }
    return perTile;
}

std::shared_ptr<const BakedTile> NavigationSystem::Impl::BakedFor(const TileKey& key,
                                                                  const std::vector<const NavBox*>& boxes) {
    NavTileStore& store = NavTileStore::Instance();
    const std::string input = NavTileStore::InputOf(settings, key, boxes);
    if (auto tile = store.Find(input)) return tile;
    ++lastVoxelised;
    auto tile = std::make_shared<const BakedTile>(
        NavTileBuilder(settings).BakeTile(key.x, key.z, boxes, compressor, meshProcess));
    store.Put(input, tile);
    return tile;
}

std::unordered_set<dtCompressedTileRef> NavigationSystem::Impl::CarvedTiles() const {
    std::unordered_set<dtCompressedTileRef> carved;
    for (int i = 0; i < tileCache->getObstacleCount(); ++i) {
        const dtTileCacheObstacle* ob = tileCache->getObstacle(i);
        if (ob->state == DT_OBSTACLE_EMPTY || ob->state == DT_OBSTACLE_REMOVING) continue;
        carved.insert(ob->touched, ob->touched + ob->ntouched);
    }
    return carved;
}

void NavigationSystem::Impl::AddBaked(const TileKey& key, const BakedTile& tile,
                                      const std::unordered_set<dtCompressedTileRef>& carved) {
    for (const BakedLayer& layer : tile) {
        const auto size = static_cast<int>(layer.cacheData.size());
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(data, layer.cacheData.data(), layer.cacheData.size());
        if (dtStatusFailed(tileCache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            Log::Error("NavMesh: the tile cache is full; a tile is left out");
        }
    }
    // As the cache's buildNavMeshTilesAt goes: its layers in its own order,
    // each added to the mesh; a layer an obstacle carves is left to the cache.
    dtCompressedTileRef refs[NavTileBuilder::MaxLayers * 2];
    const int n = tileCache->getTilesAt(key.x, key.z, refs, NavTileBuilder::MaxLayers * 2);
    for (int i = 0; i < n; ++i) {
        const dtCompressedTile* stored = tileCache->getTileByRef(refs[i]);
        const BakedLayer* baked = nullptr;
        for (const BakedLayer& l : tile)
            if (stored && stored->header && l.layer == stored->header->tlayer) baked = &l;
        if (!baked || carved.count(refs[i])) {
            tileCache->buildNavMeshTile(refs[i], nav);
            continue;
        }
        nav->removeTile(nav->getTileRefAt(key.x, key.z, baked->layer), nullptr, nullptr);
        if (baked->navData.empty()) continue;
        const auto size = static_cast<int>(baked->navData.size());
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(data, baked->navData.data(), baked->navData.size());
        if (dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
    }
}

void NavigationSystem::Impl::BakeAhead() {
    using Clock = std::chrono::steady_clock;
    if (surfacesChanged) {
        surfacesChanged = false;
        ahead.clear();
        aheadNext = 0;
        aheadBoxes = CollectBoxes(true);
        const bool sameSettings = BuiltWithSettings();
        for (auto& [key, list] : PlanTiles(aheadBoxes, false)) {
            if (sameSettings) {
                auto it = tileHashes.find(key);
                if (it != tileHashes.end() && it->second == HashTile(key, list)) continue;  // nothing to rebake
            }
            ahead.emplace_back(key, std::move(list));
        }
    }
    if (aheadNext >= ahead.size()) return;
    const Clock::time_point start = Clock::now();
    const int before = lastVoxelised;
    do {
        const auto& [key, list] = ahead[aheadNext++];
        BakedFor(key, list);
    } while (aheadNext < ahead.size() &&
             std::chrono::duration<double>(Clock::now() - start).count() < AheadBudgetSeconds);
    lastVoxelised = before;  // the count is the bakes'
    if (aheadNext >= ahead.size()) {
        ahead.clear();
        aheadBoxes.clear();
        aheadNext = 0;
    }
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
