#include "engine/nav/NavTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

namespace engine {

namespace {

// The twelve triangles of a box; corner i has x = bit 0, y = bit 1, z = bit 2.
constexpr int kBoxTris[36] = {
    0, 1, 3, 0, 3, 2,  // z = 0
    4, 6, 7, 4, 7, 5,  // z = 1
    0, 4, 5, 0, 5, 1,  // y = 0
    2, 3, 7, 2, 7, 6,  // y = 1
    0, 2, 6, 0, 6, 4,  // x = 0
    1, 5, 7, 1, 7, 3,  // x = 1
};
// Recast objects must go back through their own free functions; with these deleters every early
// return in BuildTile releases what it holds.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// The tile cache's own working set for one layer, freed through its allocator.
struct LayerWork {
    dtTileCacheAlloc& alloc;
    dtTileCacheLayer* layer = nullptr;
    dtTileCacheContourSet* contours = nullptr;
    dtTileCachePolyMesh* mesh = nullptr;
    explicit LayerWork(dtTileCacheAlloc& a) : alloc(a) {}
    LayerWork(const LayerWork&) = delete;
    LayerWork& operator=(const LayerWork&) = delete;
    ~LayerWork() {
        if (layer) dtFreeTileCacheLayer(&alloc, layer);
        if (contours) dtFreeTileCacheContourSet(&alloc, contours);
        if (mesh) dtFreeTileCachePolyMesh(&alloc, mesh);
    }
};

}  // namespace

NavTileBuilder::NavTileBuilder(const NavMeshBuildSettings& settings) : settings_(settings) {}

float NavTileBuilder::tileWorldSize() const { return static_cast<float>(settings_.tileSize) * settings_.cellSize; }

// Must stay equal to cfg.borderSize in BuildTile, in metres. By default ceil(0.5 / 0.25) = 2 cells
// of radius plus 3 gives 5 cells, or 1.25 metres.
float NavTileBuilder::borderWorldSize() const {
    const int radiusCells = static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize));
    return static_cast<float>(radiusCells + 3) * settings_.cellSize;
}

// Returns one compressed block per layer. The result is empty both when there are no boxes and
// when a Recast step fails, and a layer that cannot be compressed is skipped while the others are
// kept.
std::vector<std::vector<unsigned char>> NavTileBuilder::BuildTile(int tx, int tz, const std::vector<const NavBox*>& boxes,
                                                                  dtTileCacheCompressor& compressor) const {
    std::vector<std::vector<unsigned char>> out;
    if (boxes.empty()) return out;
    const auto& s = settings_;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so coarse voxels err toward less walkable
    // ground. The defaults give 10 cells of height, 2 of climb and 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const float tw = tileWorldSize();
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    float ymin = boxes.front()->min.y, ymax = boxes.front()->max.y;
    for (const NavBox* b : boxes) {
        ymin = std::min(ymin, b->min.y);
        ymax = std::max(ymax, b->max.y);
    }
    // With the default 8 metre tile and 1.25 metre border, tile 0 covers -1.25 to 9.25, which is
    // the 42 cells of cfg.width.
    cfg.bmin[0] = static_cast<float>(tx) * tw - border;
    // The margins keep the lowest and highest faces inside the field and leave room for an agent
    // to stand on the highest box.
    cfg.bmin[1] = ymin - 1.0f;
    cfg.bmin[2] = static_cast<float>(tz) * tw - border;
    cfg.bmax[0] = static_cast<float>(tx + 1) * tw + border;
    cfg.bmax[1] = ymax + s.agentHeight + 1.0f;
    cfg.bmax[2] = static_cast<float>(tz + 1) * tw + border;

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return out;

    const float walkableCos = std::cos(glm::radians(s.agentSlope));
    for (const NavBox* b : boxes) {
        float verts[24];
        for (int i = 0; i < 8; ++i) {
            verts[i * 3 + 0] = b->corners[i].x;
            verts[i * 3 + 1] = b->corners[i].y;
            verts[i * 3 + 2] = b->corners[i].z;
        }
        unsigned char areas[12];
        for (int t = 0; t < 12; ++t) {
            const glm::vec3& a = b->corners[kBoxTris[t * 3]];
            const glm::vec3 n = glm::cross(b->corners[kBoxTris[t * 3 + 1]] - a, b->corners[kBoxTris[t * 3 + 2]] - a);
            const float len = glm::length(n);
            // Top and bottom faces alike: the bottom of a box is hidden inside
            // the box's own column, so only the top of each column walks.
            const bool flat = len > 0.0f && std::abs(n.y) / len >= walkableCos;
            // Areas are shifted up by one because RC_NULL_AREA is 0, which would otherwise clash
            // with Walkable.
            areas[t] = (flat && b->area != NavMesh::NotWalkable) ? static_cast<unsigned char>(b->area + 1) : RC_NULL_AREA;
        }
        // The climb height is also the merge limit: where two overlapping spans end within it,
        // Recast keeps the larger area value, so the higher area number wins.
        rcRasterizeTriangles(&ctx, verts, 8, kBoxTris, areas, 12, *hf, cfg.walkableClimb);
    }

    // This filter can make spans walkable again, such as low kerbs, so it runs before the two that
    // take ledges and low ceilings away; run last, it could bring back spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return out;
    hf.reset();
    // Shrinking the ground by the radius lets path queries treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;

    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) return out;

    for (int i = 0; i < std::min(lset->nlayers, MaxLayers); ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Tile grids call their second axis y, but it is world z; miny and maxy below are likewise
        // cells along z.
        header.ty = tz;
        header.tlayer = i;
        std::memcpy(header.bmin, layer.bmin, sizeof header.bmin);
        std::memcpy(header.bmax, layer.bmax, sizeof header.bmax);
        // The header holds cell counts in single bytes, so tileSize must not exceed 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
            continue;
        // The block belongs to Detour's allocator, so it is copied out and then released with
        // dtFree.
        out.emplace_back(data, data + size);
        dtFree(data);
    }
    return out;
}

BakedTile NavTileBuilder::BakeTile(int tx, int tz, const std::vector<const NavBox*>& boxes,
                                   dtTileCacheCompressor& compressor, dtTileCacheMeshProcess& meshProcess) const {
    BakedTile tile;
    for (auto& data : BuildTile(tx, tz, boxes, compressor)) {
        BakedLayer l;
        l.layer = reinterpret_cast<const dtTileCacheLayerHeader*>(data.data())->tlayer;
        l.navData = NavTileOf(data, compressor, meshProcess);
        l.cacheData = std::move(data);
        tile.push_back(std::move(l));
    }
    return tile;
}

std::vector<unsigned char> NavTileBuilder::NavTileOf(const std::vector<unsigned char>& cacheData,
                                                     dtTileCacheCompressor& compressor,
                                                     dtTileCacheMeshProcess& meshProcess) const {
    // The same steps and numbers as the tile cache's own build of a tile
    // (NavBake's Create sets the cache up from the same settings), so a tile
    // built here is the very tile the cache would build.
    const auto& s = settings_;
    dtTileCacheAlloc alloc;
    LayerWork work(alloc);
    std::vector<unsigned char> out;
    if (dtStatusFailed(dtDecompressTileCacheLayer(&alloc, &compressor, const_cast<unsigned char*>(cacheData.data()),
                                                  static_cast<int>(cacheData.size()), &work.layer)))
        return out;
    const auto* header = reinterpret_cast<const dtTileCacheLayerHeader*>(cacheData.data());
    const int walkableClimbCells = static_cast<int>(s.agentClimb / s.cellHeight);
    if (dtStatusFailed(dtBuildTileCacheRegions(&alloc, *work.layer, walkableClimbCells))) return out;
    work.contours = dtAllocTileCacheContourSet(&alloc);
    if (!work.contours ||
        dtStatusFailed(dtBuildTileCacheContours(&alloc, *work.layer, walkableClimbCells, 1.3f, *work.contours)))
        return out;
    work.mesh = dtAllocTileCachePolyMesh(&alloc);
    if (!work.mesh || dtStatusFailed(dtBuildTileCachePolyMesh(&alloc, *work.contours, *work.mesh))) return out;
    if (!work.mesh->npolys) return out;

    dtNavMeshCreateParams params{};
    params.verts = work.mesh->verts;
    params.vertCount = work.mesh->nverts;
    params.polys = work.mesh->polys;
    params.polyAreas = work.mesh->areas;
    params.polyFlags = work.mesh->flags;
    params.polyCount = work.mesh->npolys;
    params.nvp = DT_VERTS_PER_POLYGON;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = header->tx;
    params.tileY = header->ty;
    params.tileLayer = header->tlayer;
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.buildBvTree = false;
    std::memcpy(params.bmin, header->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, header->bmax, sizeof params.bmax);
    meshProcess.process(&params, work.mesh->areas, work.mesh->flags);
    unsigned char* nav = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &nav, &size) || !nav) return out;
    out.assign(nav, nav + size);
    dtFree(nav);
    return out;
}

}  // namespace engine
