#pragma once
// The navigation system's inside, shared by the files that implement it:
//   NavigationSystem.cpp  the system: settings, registration of surfaces,
//                         obstacles and agents, the frame step's entry
//   NavBake.cpp           baking surfaces into tiles (only changed tiles),
//                         and ahead of the bake while it waits
//   NavTileHash.cpp       which tiles a bake must rebuild
//   NavCarving.cpp        obstacles carved through the tile cache
//   NavCrowd.cpp          agents in the crowd: placement, paths, steering
//   NavQueries.cpp        nearest point and ray casts on the mesh
// Units: metres and seconds in world space, y up; tile numbers count tiles of
// tileSize cells of cellSize metres along x and z. Private to engine/nav.
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavTileBuilder.h"
#include "engine/nav/NavTileHash.h"
#include "engine/nav/NavTileStore.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

class NavMeshSurface;

namespace nav_detail {

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr int kMaxTiles = 8192;  // tiles (all layers) of one mesh
inline constexpr int kMaxPolysPerTile = 512;
inline constexpr int kMaxObstacles = 4096;  // carved pieces
inline constexpr float kMaxAgentRadius = 2.0f;
inline constexpr float kArriveEpsilon = 0.05f;  // closer than this to the end counts as there
// Surfaces must lie within this distance of the origin, and tile numbers
// within kMaxTileIndex: beyond, float cells and int tile numbers break down.
inline constexpr float kMaxWorldExtent = 1e6f;
inline constexpr double kMaxTileIndex = 1 << 20;

inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// An agent's settings as the system uses them: one that is not finite (a bad
// division in game code) counts as 0, so it cannot spread NaN into the crowd
// and the transform.
inline float Setting(float v) { return std::isfinite(v) ? v : 0.0f; }

inline unsigned short FlagsOfMask(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu);
}

// Tile cache layers are stored as built: the layers of a park are small and a
// copy is cheaper than a general-purpose compressor on every carve.
struct PlainCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxSize,
                      int* compressedSize) override {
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
    bool stopped = false;  // isStopped as last applied
    float arrivedRemaining = 0.0f;
    glm::vec3 target{0.0f};      // the destination as asked
    glm::vec3 meshTarget{0.0f};  // its nearest mesh point
    dtPolyRef targetRef = 0;
    glm::vec3 written{0.0f};  // the transform position last written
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

// Where an obstacle stands and how big it is, in world space.
ObstacleFootprint FootprintOf(const NavMeshObstacle& o);
// Whether an obstacle moved or changed enough to carve it again.
bool FootprintMoved(const ObstacleFootprint& a, const ObstacleFootprint& b);

}  // namespace nav_detail

using namespace nav_detail;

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
    TileHashes tileHashes;
    glm::vec3 meshMin{0.0f}, meshMax{0.0f};  // bounds of the tiles, for clamping queries
    int lastRebuilt = 0;
    int lastVoxelised = 0;  // tiles the last bake had to voxelise itself

    // Baking ahead: once surfaces come or go, the tiles the next bake will
    // need are voxelised into the store a few per frame, so the bake itself
    // (the game waits a moment before it) only puts them in.
    static constexpr double AheadBudgetSeconds = 0.003;  // per frame; at least one tile
    bool surfacesChanged = false;
    std::vector<NavBox> aheadBoxes;
    std::vector<std::pair<TileKey, std::vector<const NavBox*>>> ahead;
    size_t aheadNext = 0;
    void BakeAhead();
    bool meshChanged = false;  // agents off the mesh get another try

    std::vector<NavMeshSurface*> surfaces;
    std::vector<AgentSlot> agents;
    std::vector<ObstacleSlot> obstacles;
    int filterMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE];
    bool filterUsed[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    unsigned areaVersion = 0;
    explicit Impl(World& w) : world(w) {}
    ~Impl() { Destroy(); }

    void Destroy();

    // ------------------------------------------------------------ mesh set-up

    bool Create();
    bool CreateCrowd(int capacity);
    void SetAvoidanceParams();

    // ------------------------------------------------------------ baking

    // The active surfaces' boxes; quiet leaves the errors to the bake.
    std::vector<NavBox> CollectBoxes(bool quiet = false);
    // Which boxes touch each tile column; report logs a park too big to hold.
    using TilePlan = std::map<TileKey, std::vector<const NavBox*>>;
    TilePlan PlanTiles(const std::vector<NavBox>& boxes, bool report) const;
    bool BuiltWithSettings() const;  // a mesh exists, baked with the current settings
    void Bake(bool everything);
    // A tile's layers and navigation tiles, from the store or baked now.
    std::shared_ptr<const BakedTile> BakedFor(const TileKey& key, const std::vector<const NavBox*>& boxes);
    // Puts a baked tile column into the tile cache and the mesh, in the
    // order and with the references the cache's own build would give.
    void AddBaked(const TileKey& key, const BakedTile& tile, const std::unordered_set<dtCompressedTileRef>& carved);
    std::unordered_set<dtCompressedTileRef> CarvedTiles() const;
    void RemoveTiles(const TileKey& key);
    static bool TouchesTiles(const ObstacleFootprint& f, const std::set<TileKey>& tiles, float tw);

    // ------------------------------------------------------------ obstacles

    void PumpTileCache();
    void Uncarve(ObstacleSlot& o);
    void Carve(ObstacleSlot& o, const ObstacleFootprint& carved);
    void UpdateObstacles();

    // ------------------------------------------------------------ agents

    AgentSlot& SlotOf(const NavMeshAgent& a) { return agents[static_cast<size_t>(a.link_.index)]; }
    const AgentSlot* FindSlot(const NavMeshAgent& a) const;
    static glm::vec3 AgentFootPosition(const AgentSlot& s);
    glm::vec3 PlacementExtents(const NavMeshAgent& a) const;
    int FilterFor(int mask);
    static void SetupFilter(dtQueryFilter& f, int mask);
    AgentParams ParamsOf(const AgentSlot& s);
    void ApplyParams(AgentSlot& s, bool force);
    bool Nearest(const glm::vec3& pos, const glm::vec3& ext, int mask, dtPolyRef& ref, glm::vec3& point) const;

    // Puts an agent into the crowd at the mesh point nearest pos.
    bool Place(AgentSlot& s, const glm::vec3& pos, bool keepTarget);
    void TakeOffMesh(AgentSlot& s);
    int AgentsInCrowd() const;
    void RequestTarget(AgentSlot& s);

    // Distance along the corners the crowd found this frame; exact when they
    // reach the end of the path, a lower bound otherwise.
    float CornerDistance(const AgentSlot& s, bool* exact = nullptr) const;
    float ExactRemaining(const AgentSlot& s) const;
    bool Pending(const AgentSlot& s) const;
    void WriteTransform(AgentSlot& s, float dt);
    void Arrive(AgentSlot& s, float remaining);
    void AfterMeshChange();
    glm::vec3 DestinationExtents(const NavMeshAgent& a) const;
    void Step(float dt);
};

}  // namespace engine
