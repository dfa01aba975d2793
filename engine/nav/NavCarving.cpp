// Carving: each obstacle is cut into tile cache obstacles (boxes, or
// cylinders in pieces so every tile under a wide one is carved) where it lies
// over the mesh, and carved again only when it moved more than 5 cm, grew or
// shrank by 1 cm or turned half a degree. A carve costs a rebuild of the tiles
// under the obstacle, spread over the following frames by the tile cache.
#include "engine/nav/NavImpl.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

ObstacleFootprint nav_detail::FootprintOf(const NavMeshObstacle& o) {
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

bool nav_detail::FootprintMoved(const ObstacleFootprint& a, const ObstacleFootprint& b) {
    if (a.shape != b.shape) return true;
    if (glm::length(a.center - b.center) > 0.05f) return true;
    if (glm::length(a.half - b.half) > 0.01f) return true;
    float dy = std::abs(a.yaw - b.yaw);
    dy = std::min(dy, 2.0f * glm::pi<float>() - dy);
    return dy > glm::radians(0.5f);
}

void NavigationSystem::Impl::PumpTileCache() {
    bool upToDate = false;
    // A failed step (a tile that was rebaked under an obstacle) still
    // moves the queue on, so keep going until it is empty.
    for (int i = 0; i < 4096 && !upToDate; ++i) tileCache->update(0.0f, nav, &upToDate);
}

void NavigationSystem::Impl::Uncarve(ObstacleSlot& o) {
    for (dtObstacleRef ref : o.refs) {
        while (tileCache->removeObstacle(ref) & DT_BUFFER_TOO_SMALL) PumpTileCache();
    }
    if (!o.refs.empty()) meshChanged = true;
    o.refs.clear();
    o.placed = false;
}

void NavigationSystem::Impl::Carve(ObstacleSlot& o, const ObstacleFootprint& carved) {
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
    const double nu = std::max(1.0, std::ceil((hi.x - lo.x) / cell)),
                 nv = std::max(1.0, std::ceil((hi.y - lo.y) / cell));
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

void NavigationSystem::Impl::UpdateObstacles() {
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

}  // namespace engine
