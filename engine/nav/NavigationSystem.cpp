#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTileBuilder.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kMaxTiles = 8192;      // tiles (all layers) of one mesh
constexpr int kMaxPolysPerTile = 512;
constexpr int kMaxObstacles = 4096;  // carved pieces
constexpr float kMaxAgentRadius = 2.0f;
constexpr float kArriveEpsilon = 0.05f;  // closer than this to the end counts as there
// Surfaces must lie within this distance of the origin, and tile numbers
// within kMaxTileIndex: beyond, float cells and int tile numbers break down.
constexpr float kMaxWorldExtent = 1e6f;
constexpr double kMaxTileIndex = 1 << 20;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// An agent's settings as the system uses them: one that is not finite (a bad
// division in game code) counts as 0, so it cannot spread NaN into the crowd
// and the transform.
float Setting(float v) { return std::isfinite(v) ? v : 0.0f; }

unsigned short FlagsOfMask(int areaMask) { return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu); }

// Tile cache layers are stored as built: the layers of a park are small and a
// copy is cheaper than a general-purpose compressor on every carve.
struct PlainCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxSize, int* compressedSize) override {
        if (bufferSize > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Polygon area a+1 is navigation area a; its flag is the area's mask bit, so
// a query filter's include flags are simply the low bits of an area mask.
struct AreaFlags final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            const int area = polyAreas[i];
            polyFlags[i] = (area >= 1 && area <= NavMesh::MaxAreas) ? static_cast<unsigned short>(1u << (area - 1)) : 0;
        }
    }
};

// Nearest point over every polygon in a box, by true distance.
struct NearestQuery final : dtPolyQuery {
    const dtNavMeshQuery* query = nullptr;
    glm::vec3 source{0.0f};
    dtPolyRef best = 0;
    glm::vec3 bestPoint{0.0f};
    float bestDist2 = kInf;
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float p[3];
            if (dtStatusFailed(query->closestPointOnPoly(refs[i], &source.x, p, nullptr))) continue;
            const glm::vec3 q(p[0], p[1], p[2]);
            const glm::vec3 d = q - source;
            const float d2 = glm::dot(d, d);
            if (d2 < bestDist2) {
                bestDist2 = d2;
                best = refs[i];
                bestPoint = q;
            }
        }
    }
};

struct AgentParams {
    float radius = 0, height = 0, maxSpeed = 0, maxAcceleration = 0;
    unsigned char updateFlags = 0, avoidance = 0, filter = 0;
    bool operator==(const AgentParams&) const = default;
};

struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    int crowd = -1;             // index in the crowd, -1 while off the mesh
    bool hasTarget = false;     // a destination is set
    bool requested = false;     // handed to the crowd, not planned yet
    bool needsRequest = false;  // set while stopped; planned on resume
    bool failed = false;        // the crowd found no path
    bool arrived = false;
    bool stopped = false;       // isStopped as last applied
    float arrivedRemaining = 0.0f;
    glm::vec3 target{0.0f};     // the destination as asked
    glm::vec3 meshTarget{0.0f}; // its nearest mesh point
    dtPolyRef targetRef = 0;
    glm::vec3 written{0.0f};    // the transform position last written
    AgentParams applied;
};

struct ObstacleFootprint {
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 half{0.0f};  // box half extents; cylinder: radius, half height, radius
    float yaw = 0.0f;      // radians about y
    bool operator==(const ObstacleFootprint&) const = default;
};

struct ObstacleSlot {
    NavMeshObstacle* obstacle = nullptr;
    std::vector<dtObstacleRef> refs;
    ObstacleFootprint carved;
    bool placed = false;  // carved into the current tile cache
};

struct TileKey {
    int x, z;
    bool operator<(const TileKey& o) const { return x != o.x ? x < o.x : z < o.z; }
};

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

ObstacleFootprint FootprintOf(const NavMeshObstacle& o) {
    const Transform& t = o.transform();
    ObstacleFootprint f;
    f.shape = o.shape;
    f.center = t.TransformPoint(o.center);
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const glm::vec3 fwd = t.rotation() * glm::vec3(0, 0, 1);
    f.yaw = std::atan2(fwd.x, fwd.z);
    if (o.shape == NavMeshObstacleShape::Box) {
        f.half = glm::abs(o.size) * scale * 0.5f;
    } else {
        const float r = std::abs(o.radius) * std::max(scale.x, scale.z);
        f.half = glm::vec3(r, std::abs(o.height) * scale.y * 0.5f, r);
        f.yaw = 0.0f;
    }
    return f;
}

bool FootprintMoved(const ObstacleFootprint& a, const ObstacleFootprint& b) {
    if (a.shape != b.shape) return true;
    if (glm::length(a.center - b.center) > 0.05f) return true;
    if (glm::length(a.half - b.half) > 0.01f) return true;
    float dy = std::abs(a.yaw - b.yaw);
    dy = std::min(dy, 2.0f * glm::pi<float>() - dy);
    return dy > glm::radians(0.5f);
}

}  // namespace

struct NavigationSystem::Impl {
    World& world;
    NavMeshBuildSettings settings;
    NavMeshBuildSettings builtSettings;
    bool built = false;  // a mesh exists (possibly empty)

    dtNavMesh* nav = nullptr;
    dtTileCache* tileCache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int crowdCapacity = 0;
    dtTileCacheAlloc alloc;
    PlainCompressor compressor;
    AreaFlags meshProcess;

    std::map<TileKey, uint64_t> tileHashes;
    glm::vec3 meshMin{0.0f}, meshMax{0.0f};  // bounds of the tiles, for clamping queries
    int lastRebuilt = 0;
    bool meshChanged = false;  // agents off the mesh get another try

    std::vector<NavMeshSurface*> surfaces;
    std::vector<AgentSlot> agents;
    std::vector<ObstacleSlot> obstacles;

    int filterMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE];
    bool filterUsed[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    unsigned areaVersion = 0;

    explicit Impl(World& w) : world(w) {}
    ~Impl() { Destroy(); }

    void Destroy() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        crowdCapacity = 0;
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeTileCache(tileCache);
        tileCache = nullptr;
        dtFreeNavMesh(nav);
        nav = nullptr;
        tileHashes.clear();
        for (auto& o : obstacles) {
            o.refs.clear();
            o.placed = false;
        }
        for (auto& a : agents) a.crowd = -1;
        built = false;
    }

    // ------------------------------------------------------------ mesh set-up

    bool Create() {
        builtSettings = settings;
        NavTileBuilder builder(settings);
        const float tw = builder.tileWorldSize();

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
        if (!tileCache || dtStatusFailed(tileCache->init(&tcp, &alloc, &compressor, &meshProcess))) {
            Log::Error("NavMesh: could not set up the tile cache");
            Destroy();
            return false;
        }
        dtNavMeshParams np{};
        np.tileWidth = tw;
        np.tileHeight = tw;
        np.maxTiles = kMaxTiles;
        np.maxPolys = kMaxPolysPerTile;
        nav = dtAllocNavMesh();
        query = dtAllocNavMeshQuery();
        if (!nav || dtStatusFailed(nav->init(&np)) || !query || dtStatusFailed(query->init(nav, 4096))) {
            Log::Error("NavMesh: could not set up the mesh");
            Destroy();
            return false;
        }
        built = true;
        return CreateCrowd(std::max(64, crowdCapacity));
    }

    bool CreateCrowd(int capacity) {
        // Agents keep their place and destination across a new crowd.
        std::vector<glm::vec3> places(agents.size());
        for (size_t i = 0; i < agents.size(); ++i)
            if (crowd && agents[i].crowd >= 0) {
                const float* p = crowd->getAgent(agents[i].crowd)->npos;
                places[i] = glm::vec3(p[0], p[1], p[2]);
            } else {
                places[i] = AgentFootPosition(agents[i]);
            }
        dtFreeCrowd(crowd);
        crowd = dtAllocCrowd();
        crowdCapacity = capacity;
        if (!crowd || !crowd->init(capacity, kMaxAgentRadius, nav)) {
            Log::Error("NavMesh: could not set up the crowd");
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return false;
        }
        SetAvoidanceParams();
        std::fill(std::begin(filterUsed), std::end(filterUsed), false);
        for (auto& a : agents) a.applied = AgentParams{};
        for (size_t i = 0; i < agents.size(); ++i) {
            if (agents[i].crowd < 0) continue;
            agents[i].crowd = -1;
            Place(agents[i], places[i], true);
        }
        return true;
    }

    void SetAvoidanceParams() {
        // Low to high quality: more sample directions and rings, searched deeper.
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        dtObstacleAvoidanceParams p;
        std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof p);
        p.velBias = 0.5f;
        for (int i = 0; i < 4; ++i) {
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
            crowd->setObstacleAvoidanceParams(i, &p);
        }
    }

    // ------------------------------------------------------------ baking

    std::vector<NavBox> CollectBoxes() {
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
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 local = s->center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
                b.corners[i] = glm::vec3(m * glm::vec4(local, 1.0f));
            }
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
            const double reach = (std::max(far.x, far.z) + border) / tw;
            if (glm::any(glm::greaterThan(far, glm::vec3(kMaxWorldExtent))) || reach > kMaxTileIndex) {
                Log::Error("NavMeshSurface: " + s->gameObject().Path() + " reaches beyond the navigation mesh's reach; it is left out", s);
                continue;
            }
            boxes.push_back(b);
        }
        return boxes;
    }

    void Bake(bool everything) {
        if (nav && !(builtSettings.agentRadius == settings.agentRadius && builtSettings.agentHeight == settings.agentHeight &&
                     builtSettings.agentClimb == settings.agentClimb && builtSettings.agentSlope == settings.agentSlope &&
                     builtSettings.cellSize == settings.cellSize && builtSettings.cellHeight == settings.cellHeight &&
                     builtSettings.tileSize == settings.tileSize)) {
            Destroy();
        }
        if (!nav && !Create()) return;
        if (everything) tileHashes.clear();

        const std::vector<NavBox> boxes = CollectBoxes();
        if (boxes.empty()) Log::Error("NavMesh: no active NavMeshSurface to bake; the mesh is empty");

        NavTileBuilder builder(settings);
        const float tw = builder.tileWorldSize();
        const float border = builder.borderWorldSize();
        std::map<TileKey, std::vector<const NavBox*>> perTile;
        const long long maxColumns = kMaxTiles;
        long long columns = 0;
        for (const NavBox& b : boxes) {
            // CollectBoxes keeps these tile numbers well inside an int.
            const int x0 = static_cast<int>(std::floor((b.min.x - border) / tw));
            const int x1 = static_cast<int>(std::floor((b.max.x + border) / tw));
            const int z0 = static_cast<int>(std::floor((b.min.z - border) / tw));
            const int z1 = static_cast<int>(std::floor((b.max.z + border) / tw));
            if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) + columns > maxColumns) {
                Log::Error("NavMesh: the surfaces cover more tiles than the mesh can hold; some are left out");
                break;
            }
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z) {
                    auto& list = perTile[{x, z}];
                    if (list.empty()) ++columns;
                    list.push_back(&b);
                }
        }

        std::vector<TileKey> changed;
        std::map<TileKey, uint64_t> hashes;
        for (auto& [key, list] : perTile) {
            uint64_t h = 1469598103934665603ull;
            h = Fnv(h, &key, sizeof key);
            for (const NavBox* b : list) {
                h = Fnv(h, b->corners, sizeof b->corners);
                h = Fnv(h, &b->area, sizeof b->area);
            }
            hashes[key] = h;
            auto it = tileHashes.find(key);
            if (it == tileHashes.end() || it->second != h) changed.push_back(key);
        }
        for (auto& [key, h] : tileHashes)
            if (!hashes.count(key)) changed.push_back(key);

        for (const TileKey& key : changed) {
            RemoveTiles(key);
            auto it = perTile.find(key);
            if (it == perTile.end()) continue;
            for (auto& layer : builder.BuildTile(key.x, key.z, it->second, compressor)) {
                auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
                std::memcpy(data, layer.data(), layer.size());
                if (dtStatusFailed(tileCache->addTile(data, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                    dtFree(data);
                    Log::Error("NavMesh: the tile cache is full; a tile is left out");
                }
            }
            tileCache->buildNavMeshTilesAt(key.x, key.z, nav);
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

    void RemoveTiles(const TileKey& key) {
        dtCompressedTileRef refs[NavTileBuilder::MaxLayers * 2];
        const int n = tileCache->getTilesAt(key.x, key.z, refs, NavTileBuilder::MaxLayers * 2);
        for (int i = 0; i < n; ++i) tileCache->removeTile(refs[i], nullptr, nullptr);
        const dtMeshTile* tiles[NavTileBuilder::MaxLayers * 2];
        const int m = nav->getTilesAt(key.x, key.z, tiles, NavTileBuilder::MaxLayers * 2);
        for (int i = 0; i < m; ++i) nav->removeTile(nav->getTileRef(tiles[i]), nullptr, nullptr);
    }

    static bool TouchesTiles(const ObstacleFootprint& f, const std::set<TileKey>& tiles, float tw) {
        // By the tiles, not by the obstacle's span: an obstacle may be far bigger than the mesh.
        const double r = glm::length(glm::vec2(f.half.x, f.half.z)) + 1.0;
        for (const TileKey& t : tiles) {
            const double x0 = t.x * static_cast<double>(tw), z0 = t.z * static_cast<double>(tw);
            if (f.center.x + r >= x0 && f.center.x - r <= x0 + tw && f.center.z + r >= z0 && f.center.z - r <= z0 + tw)
                return true;
        }
        return false;
    }

    // ------------------------------------------------------------ obstacles

    void PumpTileCache() {
        bool upToDate = false;
        // A failed step (a tile that was rebaked under an obstacle) still
        // moves the queue on, so keep going until it is empty.
        for (int i = 0; i < 4096 && !upToDate; ++i) tileCache->update(0.0f, nav, &upToDate);
    }

    void Uncarve(ObstacleSlot& o) {
        for (dtObstacleRef ref : o.refs) {
            while (tileCache->removeObstacle(ref) & DT_BUFFER_TOO_SMALL) PumpTileCache();
        }
        if (!o.refs.empty()) meshChanged = true;
        o.refs.clear();
        o.placed = false;
    }

    void Carve(ObstacleSlot& o, const ObstacleFootprint& carved) {
        o.carved = carved;
        // Carved like walls are baked: kept an agent radius away.
        ObstacleFootprint f = carved;
        f.half.x += builtSettings.agentRadius;
        f.half.z += builtSettings.agentRadius;
        o.placed = true;
        meshChanged = true;
        // Over no tile there is nothing to carve; a bake that adds tiles under
        // the obstacle places it again.
        if (tileHashes.empty()) return;
        bool full = false;
        auto add = [&](auto&& call) {
            dtObstacleRef ref = 0;
            dtStatus st;
            while ((st = call(&ref)) & DT_BUFFER_TOO_SMALL) PumpTileCache();
            if (dtStatusFailed(st)) {
                Log::Error("NavMeshObstacle: too many obstacles to carve " + o.obstacle->gameObject().Path(), o.obstacle);
                full = true;
                return;
            }
            o.refs.push_back(ref);
        };
        // A carved piece touches only a few tiles (and the tile cache walks
        // every tile under a piece's bounds), so anything wider than half a
        // tile is cut into pieces, and only where it lies over the mesh.
        const float piece = NavTileBuilder(builtSettings).tileWorldSize() * 0.5f;
        const bool capsule = f.shape == NavMeshObstacleShape::Capsule;
        if (capsule && 2.0f * f.half.x <= piece) {
            if (f.center.x + f.half.x < meshMin.x || f.center.x - f.half.x > meshMax.x ||
                f.center.z + f.half.x < meshMin.z || f.center.z - f.half.x > meshMax.z)
                return;
            const glm::vec3 base = f.center - glm::vec3(0, f.half.y, 0);
            add([&](dtObstacleRef* r) { return tileCache->addObstacle(&base.x, f.half.x, f.half.y * 2.0f, r); });
            return;
        }
        // A wide cylinder becomes the small squares of its bounding square that reach into it.
        const float yaw = capsule ? 0.0f : f.yaw;
        const glm::vec2 ax(std::cos(yaw), -std::sin(yaw)), az(std::sin(yaw), std::cos(yaw));
        // The mesh's bounds in the obstacle's own frame, to clip the pieces to.
        glm::vec2 lo(kInf), hi(-kInf);
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 corner((k & 1) ? meshMax.x : meshMin.x, (k & 2) ? meshMax.z : meshMin.z);
            const glm::vec2 d = corner - glm::vec2(f.center.x, f.center.z);
            const glm::vec2 local(glm::dot(d, ax), glm::dot(d, az));
            lo = glm::min(lo, local);
            hi = glm::max(hi, local);
        }
        lo = glm::max(lo, -glm::vec2(f.half.x, f.half.z));
        hi = glm::min(hi, glm::vec2(f.half.x, f.half.z));
        if (!(lo.x < hi.x && lo.y < hi.y)) return;
        const double cell = capsule ? piece * 0.5 : piece;
        const double nu = std::max(1.0, std::ceil((hi.x - lo.x) / cell)), nv = std::max(1.0, std::ceil((hi.y - lo.y) / cell));
        if (nu * nv > kMaxObstacles) {
            Log::Error("NavMeshObstacle: " + o.obstacle->gameObject().Path() + " is too big to carve", o.obstacle);
            return;
        }
        const glm::vec2 step((hi.x - lo.x) / static_cast<float>(nu), (hi.y - lo.y) / static_cast<float>(nv));
        const glm::vec3 half(step.x * 0.5f, f.half.y, step.y * 0.5f);
        for (int i = 0; i < static_cast<int>(nu) && !full; ++i)
            for (int j = 0; j < static_cast<int>(nv) && !full; ++j) {
                const glm::vec2 mid = lo + (glm::vec2(static_cast<float>(i), static_cast<float>(j)) + 0.5f) * step;
                if (capsule) {
                    const glm::vec2 nearest = glm::clamp(glm::vec2(0.0f), mid - step * 0.5f, mid + step * 0.5f);
                    if (glm::dot(nearest, nearest) >= f.half.x * f.half.x) continue;
                }
                const glm::vec3 c = f.center + glm::vec3(ax.x, 0, ax.y) * mid.x + glm::vec3(az.x, 0, az.y) * mid.y;
                add([&](dtObstacleRef* r) { return tileCache->addBoxObstacle(&c.x, &half.x, yaw, r); });
            }
    }

    void UpdateObstacles() {
        if (!tileCache) return;
        for (auto& o : obstacles) {
            const ObstacleFootprint f = FootprintOf(*o.obstacle);
            if (!Finite(f.center) || !Finite(f.half)) continue;
            if (o.placed && !FootprintMoved(f, o.carved)) continue;
            Uncarve(o);
            Carve(o, f);
        }
        PumpTileCache();
    }

    // ------------------------------------------------------------ agents

    AgentSlot& SlotOf(const NavMeshAgent& a) { return agents[static_cast<size_t>(a.link_.index)]; }
    const AgentSlot* FindSlot(const NavMeshAgent& a) const {
        return a.link_.index >= 0 && static_cast<size_t>(a.link_.index) < agents.size() ? &agents[static_cast<size_t>(a.link_.index)]
                                                                                          : nullptr;
    }

    static glm::vec3 AgentFootPosition(const AgentSlot& s) {
        return s.agent->transform().position() - glm::vec3(0, Setting(s.agent->baseOffset), 0);
    }

    glm::vec3 PlacementExtents(const NavMeshAgent& a) const {
        const float h = std::max(2.0f * Setting(a.radius), 0.5f);
        return glm::vec3(h, std::max(Setting(a.height), 1.0f), h);
    }

    int FilterFor(int mask) {
        for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
            if (filterUsed[i] && filterMasks[i] == mask) return i;
        bool inUse[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
        for (auto& s : agents)
            if (s.crowd >= 0) inUse[s.applied.filter] = true;
        for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
            if (!filterUsed[i] || !inUse[i]) {
                filterUsed[i] = true;
                filterMasks[i] = mask;
                SetupFilter(*crowd->getEditableFilter(i), mask);
                return i;
            }
        Log::Error("NavMeshAgent: too many different area masks in use; using the first one");
        return 0;
    }

    static void SetupFilter(dtQueryFilter& f, int mask) {
        f.setIncludeFlags(FlagsOfMask(mask));
        f.setExcludeFlags(0);
        for (int a = 0; a < NavMesh::MaxAreas; ++a) f.setAreaCost(a + 1, NavMesh::GetAreaCost(a));
    }

    AgentParams ParamsOf(const AgentSlot& s) {
        const NavMeshAgent& a = *s.agent;
        AgentParams p;
        p.radius = std::clamp(Setting(a.radius), 0.01f, kMaxAgentRadius);
        p.height = std::max(Setting(a.height), 0.01f);
        p.maxSpeed = std::max(Setting(a.speed), 0.0f);
        p.maxAcceleration = std::max(Setting(a.acceleration), 0.0f);
        if (a.autoBraking && s.hasTarget && !s.arrived && !s.requested && s.crowd >= 0) {
            // Brake so as to stand still at the stopping distance.
            const float left = CornerDistance(s) - std::max(Setting(a.stoppingDistance), 0.0f);
            p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * std::max(left, 0.0f)) + 0.1f);
        }
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // Quality 1..4 picks one of the four avoidance settings; the crowd
        // indexes its table with it, so anything else is clamped into it.
        const int quality = static_cast<int>(a.obstacleAvoidanceType);
        if (quality > 0) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            p.avoidance = static_cast<unsigned char>(std::min(quality, 4) - 1);
        }
        p.filter = static_cast<unsigned char>(FilterFor(a.areaMask));
        return p;
    }

    void ApplyParams(AgentSlot& s, bool force) {
        const AgentParams p = ParamsOf(s);
        if (!force && p == s.applied) return;
        s.applied = p;
        dtCrowdAgentParams cp{};
        cp.radius = p.radius;
        cp.height = p.height;
        cp.maxAcceleration = p.maxAcceleration;
        cp.maxSpeed = p.maxSpeed;
        cp.collisionQueryRange = p.radius * 12.0f;
        cp.pathOptimizationRange = p.radius * 30.0f;
        cp.separationWeight = 2.0f;
        cp.updateFlags = p.updateFlags;
        cp.obstacleAvoidanceType = p.avoidance;
        cp.queryFilterType = p.filter;
        crowd->updateAgentParameters(s.crowd, &cp);
    }

    bool Nearest(const glm::vec3& pos, const glm::vec3& ext, int mask, dtPolyRef& ref, glm::vec3& point) const {
        if (!query || !Finite(pos) || tileHashes.empty()) return false;
        // Only the part of the box over the tiles can hold polygons; a huge
        // search box would otherwise walk millions of empty tile slots.
        const glm::vec3 lo = glm::max(pos - ext, meshMin), hi = glm::min(pos + ext, meshMax);
        if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
        const glm::vec3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        dtQueryFilter filter;
        SetupFilter(filter, mask);
        NearestQuery q;
        q.query = query;
        q.source = pos;
        if (dtStatusFailed(query->queryPolygons(&mid.x, &half.x, &filter, &q)) || !q.best) return false;
        ref = q.best;
        point = q.bestPoint;
        return true;
    }

    // Puts an agent into the crowd at the mesh point nearest pos.
    bool Place(AgentSlot& s, const glm::vec3& pos, bool keepTarget) {
        if (!crowd) return false;
        dtPolyRef ref = 0;
        glm::vec3 point;
        if (!Nearest(pos, PlacementExtents(*s.agent), s.agent->areaMask, ref, point)) return false;
        if (s.crowd >= 0) {
            crowd->removeAgent(s.crowd);
            s.crowd = -1;
        }
        if (AgentsInCrowd() >= crowdCapacity) {
            CreateCrowd(crowdCapacity * 2);  // re-places the others, not this one
            if (!crowd) return false;
        }
        s.applied = AgentParams{};
        dtCrowdAgentParams cp{};
        cp.radius = 0.5f;
        cp.height = 2.0f;
        s.crowd = crowd->addAgent(&point.x, &cp);
        if (s.crowd < 0) return false;
        ApplyParams(s, true);
        s.arrived = false;
        s.stopped = false;
        if (keepTarget && s.hasTarget) {
            RequestTarget(s);
        } else {
            s.hasTarget = s.requested = s.needsRequest = s.failed = false;
        }
        WriteTransform(s, 0.0f);
        return true;
    }

    void TakeOffMesh(AgentSlot& s) {
        if (s.crowd >= 0 && crowd) crowd->removeAgent(s.crowd);
        s.crowd = -1;
        s.requested = s.arrived = false;
    }

    int AgentsInCrowd() const {
        int n = 0;
        for (auto& s : agents) n += s.crowd >= 0;
        return n;
    }

    void RequestTarget(AgentSlot& s) {
        s.arrived = false;
        s.failed = false;
        if (!query->isValidPolyRef(s.targetRef, crowd->getFilter(s.applied.filter))) {
            // The destination's tile was rebaked since it was set.
            dtPolyRef ref = 0;
            glm::vec3 point;
            if (!Nearest(s.target, DestinationExtents(*s.agent), s.agent->areaMask, ref, point)) {
                s.failed = true;
                s.requested = s.needsRequest = false;
                crowd->resetMoveTarget(s.crowd);
                return;
            }
            s.targetRef = ref;
            s.meshTarget = point;
        }
        if (s.agent->isStopped) {
            s.needsRequest = true;
            s.requested = false;
            return;
        }
        s.needsRequest = false;
        s.requested = crowd->requestMoveTarget(s.crowd, s.targetRef, &s.meshTarget.x);
        s.failed = !s.requested;
        s.stopped = false;
    }

    // Distance along the corners the crowd found this frame; exact when they
    // reach the end of the path, a lower bound otherwise.
    float CornerDistance(const AgentSlot& s, bool* exact = nullptr) const {
        const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
        glm::vec3 prev(ag->npos[0], ag->npos[1], ag->npos[2]);
        float d = 0.0f;
        for (int i = 0; i < ag->ncorners; ++i) {
            const glm::vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
            d += glm::length(c - prev);
            prev = c;
        }
        const bool end = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        if (exact) *exact = end;
        if (!end) {
            const float* t = ag->corridor.getTarget();
            d += glm::length(glm::vec3(t[0], t[1], t[2]) - prev);
        }
        return d;
    }

    float ExactRemaining(const AgentSlot& s) const {
        bool exact = false;
        const float quick = CornerDistance(s, &exact);
        if (exact) return quick;
        dtCrowdAgent* ag = crowd->getEditableAgent(s.crowd);
        constexpr int kMax = 64;
        float verts[kMax * 3];
        unsigned char flags[kMax];
        dtPolyRef polys[kMax];
        const int n = ag->corridor.findCorners(verts, flags, polys, kMax, query, crowd->getFilter(ag->params.queryFilterType));
        glm::vec3 prev(ag->npos[0], ag->npos[1], ag->npos[2]);
        float d = 0.0f;
        for (int i = 0; i < n; ++i) {
            const glm::vec3 c(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
            d += glm::length(c - prev);
            prev = c;
        }
        if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
            const float* t = ag->corridor.getTarget();
            d += glm::length(glm::vec3(t[0], t[1], t[2]) - prev);
        }
        return d;
    }

    bool Pending(const AgentSlot& s) const {
        if (s.crowd < 0 || !s.hasTarget || s.arrived || s.failed) return false;
        if (s.requested) return true;
        const unsigned char ts = crowd->getAgent(s.crowd)->targetState;
        return ts == DT_CROWDAGENT_TARGET_REQUESTING || ts == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               ts == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    void WriteTransform(AgentSlot& s, float dt) {
        const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
        Transform& t = s.agent->transform();
        const glm::vec3 pos(ag->npos[0], ag->npos[1] + Setting(s.agent->baseOffset), ag->npos[2]);
        t.SetPosition(pos);
        s.written = t.position();
        if (dt <= 0.0f || s.arrived) return;
        const glm::vec2 v(ag->vel[0], ag->vel[2]);
        if (glm::dot(v, v) < 1e-4f) return;
        const glm::vec3 fwd = t.rotation() * glm::vec3(0, 0, 1);
        const float current = std::atan2(fwd.x, fwd.z);
        const float wanted = std::atan2(v.x, v.y);
        float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
        const float step = glm::radians(std::max(Setting(s.agent->angularSpeed), 0.0f)) * dt;
        delta = std::clamp(delta, -step, step);
        t.SetRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
    }

    void Arrive(AgentSlot& s, float remaining) {
        dtCrowdAgent* ag = crowd->getEditableAgent(s.crowd);
        const float stop = std::max(Setting(s.agent->stoppingDistance), 0.0f);
        if (remaining > stop) {
            // Within a hair of the end but not inside the stopping distance:
            // step onto the end so the remaining distance reads as arrived.
            ag->corridor.movePosition(ag->corridor.getTarget(), query, crowd->getFilter(ag->params.queryFilterType));
            dtVcopy(ag->npos, ag->corridor.getPos());
            remaining = 0.0f;
        }
        crowd->resetMoveTarget(s.crowd);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        s.arrived = true;
        s.arrivedRemaining = remaining;
    }

    void AfterMeshChange() {
        if (!meshChanged || !crowd) return;
        meshChanged = false;
        for (auto& s : agents) {
            if (s.crowd >= 0) {
                const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
                if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), crowd->getFilter(ag->params.queryFilterType))) {
                    const glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
                    if (!Place(s, p, true)) TakeOffMesh(s);
                } else if (s.hasTarget && !s.failed && !query->isValidPolyRef(s.targetRef, crowd->getFilter(ag->params.queryFilterType))) {
                    RequestTarget(s);
                } else if (s.hasTarget && s.arrived && ag->corridor.getLastPoly() != s.targetRef) {
                    // A new route may now lead closer to a destination only partly reached.
                    RequestTarget(s);
                }
            } else {
                Place(s, AgentFootPosition(s), false);
            }
        }
    }

    glm::vec3 DestinationExtents(const NavMeshAgent& a) const {
        const float h = std::max(2.0f, 2.0f * Setting(a.radius));
        return glm::vec3(h, std::max(2.0f, Setting(a.height)), h);
    }

    void Step(float dt) {
        if (!crowd) return;
        UpdateObstacles();
        AfterMeshChange();
        if (areaVersion != NavMesh::AreaTableVersion()) {
            areaVersion = NavMesh::AreaTableVersion();
            for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
                if (filterUsed[i]) SetupFilter(*crowd->getEditableFilter(i), filterMasks[i]);
        }
        for (auto& s : agents) {
            if (s.crowd < 0) continue;
            const glm::vec3 now = s.agent->transform().position();
            if (glm::length(now - s.written) > 1e-3f) {
                // Moved by someone else: the agent goes where its object went.
                if (!Place(s, now - glm::vec3(0, Setting(s.agent->baseOffset), 0), true)) {
                    TakeOffMesh(s);
                    continue;
                }
            }
            ApplyParams(s, false);
            if (s.agent->isStopped && !s.stopped) {
                const float zero[3] = {0, 0, 0};
                crowd->requestMoveVelocity(s.crowd, zero);
                s.stopped = true;
                if (s.hasTarget && !s.arrived) s.needsRequest = true;
                s.requested = false;
            } else if (!s.agent->isStopped && s.stopped) {
                s.stopped = false;
                if (s.hasTarget && s.needsRequest) RequestTarget(s);
                else crowd->resetMoveTarget(s.crowd);
            }
        }
        crowd->update(dt, nullptr);
        for (auto& s : agents) {
            if (s.crowd < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
            if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
                TakeOffMesh(s);
                continue;
            }
            s.requested = false;
            if (s.hasTarget && !s.arrived && !s.stopped) {
                if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                    s.failed = true;
                } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                    const float threshold = std::max(std::max(Setting(s.agent->stoppingDistance), 0.0f), kArriveEpsilon);
                    bool exact = false;
                    float d = CornerDistance(s, &exact);
                    if (!exact && d <= threshold) d = ExactRemaining(s);
                    if (d <= threshold) Arrive(s, d);
                }
            }
            WriteTransform(s, dt);
        }
    }
};

// ---------------------------------------------------------------- system

NavigationSystem::NavigationSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavigationSystem::~NavigationSystem() {
    for (auto* s : impl_->surfaces) s->link_ = NavLink();
    for (auto& a : impl_->agents) a.agent->link_ = NavLink();
    for (auto& o : impl_->obstacles) o.obstacle->link_ = NavLink();
}

void NavigationSystem::FrameUpdate(float dt) { impl_->Step(dt); }
void NavigationSystem::Build() { impl_->Bake(true); }
void NavigationSystem::Rebuild() { impl_->Bake(false); }
void NavigationSystem::SetBuildSettings(const NavMeshBuildSettings& settings) {
    // Cells and tiles divide the world and size the voxel grids: values that
    // would divide by zero, overflow the tile layers (255 cells a side) or
    // give a tile border wider than the tile are refused.
    const NavMeshBuildSettings& s = settings;
    const bool finite = std::isfinite(s.agentRadius) && std::isfinite(s.agentHeight) && std::isfinite(s.agentClimb) &&
                        std::isfinite(s.agentSlope) && std::isfinite(s.cellSize) && std::isfinite(s.cellHeight);
    if (!finite || !(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || s.tileSize < 1 || s.tileSize > 255 ||
        !(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentClimb >= 0.0f) || !(s.agentSlope >= 0.0f) ||
        !(s.agentSlope <= 90.0f) || s.agentRadius / s.cellSize > 255.0f || s.agentHeight / s.cellHeight > 65535.0f ||
        s.agentClimb / s.cellHeight > 65535.0f) {
        Log::Error("NavMesh: build settings out of range (cells and tiles must be positive, tiles at most 255 cells, "
                   "the agent finite and at most 255 cells wide); the previous settings stay");
        return;
    }
    impl_->settings = settings;
}
const NavMeshBuildSettings& NavigationSystem::buildSettings() const { return impl_->settings; }

int NavigationSystem::tileCount() const {
    if (!impl_->nav) return 0;
    int n = 0;
    const dtNavMesh* nav = impl_->nav;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

int NavigationSystem::lastRebuiltTiles() const { return impl_->lastRebuilt; }
int NavigationSystem::agentCount() const { return static_cast<int>(impl_->agents.size()); }

bool NavigationSystem::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit();
    if (!(maxDistance >= 0.0f) || !Finite(source)) return false;
    const float d = std::min(maxDistance, 1e6f);
    dtPolyRef ref = 0;
    glm::vec3 point;
    if (!impl_->Nearest(source, glm::vec3(d), areaMask, ref, point)) return false;
    const float dist = glm::length(point - source);
    if (dist > maxDistance) return false;
    unsigned char area = 0;
    impl_->nav->getPolyArea(ref, &area);
    hit.position = point;
    hit.distance = dist;
    hit.mask = area >= 1 ? 1 << (area - 1) : 0;
    hit.normal = glm::vec3(0, 1, 0);
    hit.hit = true;
    return true;
}

bool NavigationSystem::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask) const {
    hit = NavMeshHit();
    dtPolyRef start = 0;
    glm::vec3 from;
    if (!Finite(target) || !impl_->Nearest(source, glm::vec3(0.5f, 2.0f, 0.5f), areaMask, start, from)) {
        hit.position = source;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    dtQueryFilter filter;
    Impl::SetupFilter(filter, areaMask);
    dtRaycastHit rh{};
    constexpr int kMaxPath = 256;
    dtPolyRef path[kMaxPath];
    rh.path = path;
    rh.maxPath = kMaxPath;
    if (dtStatusFailed(impl_->query->raycast(start, &from.x, &target.x, &filter, 0, &rh))) {
        hit.position = from;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    const bool blocked = rh.t < 1.0f;  // FLT_MAX when the line got through
    glm::vec3 p = blocked ? from + (target - from) * rh.t : target;
    const dtPolyRef last = rh.pathCount > 0 ? path[rh.pathCount - 1] : start;
    float h = p.y;
    if (dtStatusSucceed(impl_->query->getPolyHeight(last, &p.x, &h))) p.y = h;
    unsigned char area = 0;
    impl_->nav->getPolyArea(last, &area);
    hit.position = p;
    hit.distance = glm::length(p - from);
    hit.normal = glm::vec3(rh.hitNormal[0], rh.hitNormal[1], rh.hitNormal[2]);
    hit.mask = area >= 1 ? 1 << (area - 1) : 0;
    hit.hit = blocked;
    return blocked;
}

// ---------------------------------------------------------------- registration

void NavigationSystem::AddSurface(NavMeshSurface& s) {
    impl_->surfaces.push_back(&s);
    s.link_.system = this;
}

void NavigationSystem::RemoveSurface(NavMeshSurface& s) {
    auto& v = impl_->surfaces;
    v.erase(std::remove(v.begin(), v.end(), &s), v.end());
    s.link_ = NavLink();
}

void NavigationSystem::AddObstacle(NavMeshObstacle& o) {
    ObstacleSlot slot;
    slot.obstacle = &o;
    o.link_.system = this;
    o.link_.index = static_cast<int>(impl_->obstacles.size());
    impl_->obstacles.push_back(std::move(slot));
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& o) {
    auto& v = impl_->obstacles;
    const auto i = static_cast<size_t>(o.link_.index);
    if (i < v.size() && v[i].obstacle == &o) {
        if (impl_->tileCache) impl_->Uncarve(v[i]);
        if (i + 1 != v.size()) {
            v[i] = std::move(v.back());
            v[i].obstacle->link_.index = static_cast<int>(i);
        }
        v.pop_back();
    }
    o.link_ = NavLink();
}

void NavigationSystem::AddAgent(NavMeshAgent& a) {
    AgentSlot slot;
    slot.agent = &a;
    a.link_.system = this;
    a.link_.index = static_cast<int>(impl_->agents.size());
    impl_->agents.push_back(slot);
    impl_->Place(impl_->agents.back(), Impl::AgentFootPosition(impl_->agents.back()), false);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& a) {
    auto& v = impl_->agents;
    const auto i = static_cast<size_t>(a.link_.index);
    if (i < v.size() && v[i].agent == &a) {
        impl_->TakeOffMesh(v[i]);
        if (i + 1 != v.size()) {
            v[i] = v.back();
            v[i].agent->link_.index = static_cast<int>(i);
        }
        v.pop_back();
    }
    a.link_ = NavLink();
}

// ---------------------------------------------------------------- agent services

bool NavigationSystem::AgentSetDestination(NavMeshAgent& a, const glm::vec3& target) {
    if (!impl_->FindSlot(a) || !Finite(target)) return false;
    AgentSlot& s = impl_->SlotOf(a);
    if (s.crowd < 0) return false;
    if (s.hasTarget && !s.failed && glm::length(target - s.target) < 1e-3f) return true;
    dtPolyRef ref = 0;
    glm::vec3 point;
    if (!impl_->Nearest(target, impl_->DestinationExtents(a), a.areaMask, ref, point)) return false;
    s.hasTarget = true;
    s.target = target;
    s.targetRef = ref;
    s.meshTarget = point;
    impl_->RequestTarget(s);
    return true;
}

bool NavigationSystem::AgentWarp(NavMeshAgent& a, const glm::vec3& position) {
    if (!impl_->FindSlot(a) || !Finite(position)) return false;
    AgentSlot& s = impl_->SlotOf(a);
    return impl_->Place(s, position, false);
}

void NavigationSystem::AgentResetPath(NavMeshAgent& a) {
    if (!impl_->FindSlot(a)) return;
    AgentSlot& s = impl_->SlotOf(a);
    s.hasTarget = s.requested = s.needsRequest = s.failed = s.arrived = false;
    if (s.crowd >= 0) impl_->crowd->resetMoveTarget(s.crowd);
}

glm::vec3 NavigationSystem::AgentDestination(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    if (s && s->hasTarget) return s->meshTarget;
    return a.transform().position();
}

bool NavigationSystem::AgentOnMesh(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    return s && s->crowd >= 0;
}

bool NavigationSystem::AgentPathPending(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    return s && impl_->Pending(*s);
}

bool NavigationSystem::AgentHasPath(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    return s && s->crowd >= 0 && s->hasTarget && !s->failed && !impl_->Pending(*s);
}

NavMeshPathStatus NavigationSystem::AgentPathStatus(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    if (!s || s->crowd < 0 || !s->hasTarget || s->failed) return NavMeshPathStatus::PathInvalid;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(s->crowd);
    if (ag->corridor.getPathCount() == 0) return NavMeshPathStatus::PathInvalid;
    return ag->corridor.getLastPoly() == s->targetRef ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

float NavigationSystem::AgentRemainingDistance(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    if (!s || s->crowd < 0) return kInf;
    if (!s->hasTarget || s->failed) return 0.0f;
    if (impl_->Pending(*s)) return kInf;
    if (s->arrived) return s->arrivedRemaining;
    return impl_->ExactRemaining(*s);
}

glm::vec3 NavigationSystem::AgentVelocity(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    if (!s || s->crowd < 0 || s->arrived) return glm::vec3(0.0f);
    const float* v = impl_->crowd->getAgent(s->crowd)->vel;
    return glm::vec3(v[0], v[1], v[2]);
}

glm::vec3 NavigationSystem::AgentPosition(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    if (!s || s->crowd < 0) return a.transform().position();
    const float* p = impl_->crowd->getAgent(s->crowd)->npos;
    return glm::vec3(p[0], p[1] + Setting(a.baseOffset), p[2]);
}

}  // namespace engine
