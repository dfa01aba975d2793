// Queries on the built mesh: the nearest point within a distance
// (SamplePosition), a ray cast along the surface (Raycast) and the corners of
// a path (CalculatePath). Positions in world metres. Nearest scans every
// polygon in the search box by true distance; a ray cast walks the polygons
// it crosses; a path is an A* search over at most kMaxPathPolys polygons.
#include "engine/nav/NavImpl.h"

#include <algorithm>

namespace engine {

// Nearest point over every polygon in a box, by true distance.
namespace {

// Keeps the closest polygon seen so far while queryPolygons hands over candidates in batches. best
// stays 0 when no candidate could be measured, and Nearest reads that as a miss.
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
            // The strict comparison lets the first polygon visited win when several are equally
            // near, as on a shared edge.
            if (d2 < bestDist2) {
                bestDist2 = d2;
                best = refs[i];
                bestPoint = q;
            }
        }
    }
};

}  // namespace

// Finds the mesh point nearest pos among polygons that mask lets through; ext holds half extents.
// On failure ref and point keep their old values. Candidates are chosen by their bounding boxes,
// so the point found can lie outside the search box, and callers with a strict limit must check
// the distance themselves.
bool NavigationSystem::Impl::Nearest(const glm::vec3& pos, const glm::vec3& ext, int mask, dtPolyRef& ref,
                                     glm::vec3& point) const {
    if (!query || !Finite(pos) || tileHashes.empty()) return false;
    // Only the part of the box over the tiles can hold polygons; a huge
    // search box would otherwise walk millions of empty tile slots.
    const glm::vec3 lo = glm::max(pos - ext, meshMin), hi = glm::min(pos + ext, meshMax);
    // The clamped box turns inside out when the search box misses the tiles: pos.x 10 with ext.x 2
    // against meshMax.x 5 gives lo.x 8 and hi.x 5.
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
    // Clamping can shift the centre away from pos, so the query gets mid for its box but still
    // measures distances from pos.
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

bool NavigationSystem::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit();
    // The negated test turns away NaN as well as negative distances; 0 and infinity pass.
    if (!(maxDistance >= 0.0f) || !Finite(source)) return false;
    const float d = std::min(maxDistance, 1e6f);
    dtPolyRef ref = 0;
    glm::vec3 point;
    if (!impl_->Nearest(source, glm::vec3(d), areaMask, ref, point)) return false;
    const float dist = glm::length(point - source);
    // The box reaches farther than maxDistance at its corners: with a limit of 2, a point offset
    // by (2, 0, 2) lies inside the box but about 2.83 away.
    if (dist > maxDistance) return false;
    unsigned char area = 0;
    impl_->nav->getPolyArea(ref, &area);
    hit.position = point;
    hit.distance = dist;
    // Polygon areas are one above the area number, matching BuildTile, so ParkTile (3) is held as
    // 4 and gives 1 << 3 = 8. An area of 0 gives an empty mask.
    hit.mask = area >= 1 ? 1 << (area - 1) : 0;
    hit.normal = glm::vec3(0, 1, 0);
    hit.hit = true;
    return true;
}

bool NavigationSystem::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask) const {
    hit = NavMeshHit();
    dtPolyRef start = 0;
    glm::vec3 from;
    // The source may be up to half a metre off the mesh sideways and two metres vertically. The
    // ray then starts at the snapped point, and the distance is measured from there rather than
    // from source.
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
    // t is the fraction of the line covered: from x = 0 to x = 10 with t = 0.3 the ray stops at x
    // = 3. The ray cast ignores height, so y is only interpolated here and then replaced by the
    // surface height of the last polygon where that can be found.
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

// Snaps both ends to the mesh, searches for a corridor of polygons between them, then pulls a
// straight line through the corridor to get the corners. corners is cleared first and filled last,
// so every PathInvalid return leaves it empty.
NavMeshPathStatus NavigationSystem::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                                  std::vector<glm::vec3>& corners) const {
    constexpr int kMaxPathPolys = 512;
    corners.clear();
    // Half extents are expected, so a search 4 metres across reaches 2 metres to each side.
    const glm::vec3 ext(NavMesh::PathSearchRadius * 0.5f, 2.0f, NavMesh::PathSearchRadius * 0.5f);
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 from, to;
    if (!Finite(target) || !impl_->Nearest(source, ext, areaMask, startRef, from) ||
        !impl_->Nearest(target, ext, areaMask, endRef, to))
        return NavMeshPathStatus::PathInvalid;
    dtQueryFilter filter;
    Impl::SetupFilter(filter, areaMask);
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, &from.x, &to.x, &filter, polys.data(), &count,
                                              kMaxPathPolys)) ||
        count == 0)
        return NavMeshPathStatus::PathInvalid;
    // When the target is out of reach, findPath still succeeds with a corridor to the polygon it
    // got nearest with. A last polygon other than endRef is therefore the sign of a partial path.
    const bool partial = polys[static_cast<size_t>(count - 1)] != endRef;
    glm::vec3 end = to;
    // The target lies beyond the corridor here, so the end is moved to the point of the last
    // polygon nearest to it.
    if (partial) impl_->query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], &to.x, &end.x, nullptr);
    std::vector<float> straight(static_cast<size_t>(kMaxPathPolys) * 3);
    int corners3 = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(&from.x, &end.x, polys.data(), count, straight.data(), nullptr,
                                                      nullptr, &corners3, kMaxPathPolys)))
        return NavMeshPathStatus::PathInvalid;
    for (int i = 0; i < corners3; ++i)
        corners.emplace_back(straight[static_cast<size_t>(i) * 3], straight[static_cast<size_t>(i) * 3 + 1],
                             straight[static_cast<size_t>(i) * 3 + 2]);
    return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

}  // namespace engine
