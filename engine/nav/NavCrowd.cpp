// The crowd: agents placed on the mesh, their destinations planned by the
// crowd, their steering and avoidance, and their positions and headings written
// to their transforms each frame. Distances in metres, speeds in metres per
// second. A frame costs the crowd's update (linear in agents, with neighbour
// queries) plus one transform write per agent; a destination costs one nearest
// polygon search.
#include "engine/nav/NavImpl.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"

namespace engine {

// Replaces the crowd with one of the given capacity and places again the agents that were in the
// old one. Place calls this when the crowd is full, and this calls Place in turn. That ends
// because crowdCapacity already holds the new size: growing from 4 to 8, the nested check counts
// at most 3 others and does not grow again.
bool NavigationSystem::Impl::CreateCrowd(int capacity) {
    // Agents keep their place and destination across a new crowd.
    std::vector<glm::vec3> places(agents.size());
    // Read before the old crowd is freed, since npos points into it. Both branches give the point
    // at the feet, which is what Place expects, not the transform's position.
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
    // Avoidance settings and filters live inside the crowd, so the new one starts without ours.
    // Clearing filterUsed makes FilterFor set its filters up again as agents ask for them.
    SetAvoidanceParams();
    std::fill(std::begin(filterUsed), std::end(filterUsed), false);
    for (auto& a : agents) a.applied = AgentParams{};
    for (size_t i = 0; i < agents.size(); ++i) {
        if (agents[i].crowd < 0) continue;
        // The old index means nothing in the new crowd. Without -1 here Place would remove
        // whichever agent now has that number. An agent with no mesh nearby keeps the -1 and stays
        // off the mesh.
        agents[i].crowd = -1;
        Place(agents[i], places[i], true);
    }
    return true;
}

void NavigationSystem::Impl::SetAvoidanceParams() {
    // Low to high quality: more sample directions and rings, searched deeper.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    // Starts from a copy of the crowd's setting 0, so fields not assigned here keep the library's
    // values. Entry i serves quality i + 1: quality 3 uses entry 2, with 7 directions, 2 rings and
    // depth 3.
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

// Null for an agent that is not registered. SlotOf indexes without this check, so the public calls
// below ask here first.
const AgentSlot* NavigationSystem::Impl::FindSlot(const NavMeshAgent& a) const {
    return a.link_.index >= 0 && static_cast<size_t>(a.link_.index) < agents.size()
               ? &agents[static_cast<size_t>(a.link_.index)]
               : nullptr;
}

// The transform sits baseOffset above the feet; WriteTransform adds the same offset back.
glm::vec3 NavigationSystem::Impl::AgentFootPosition(const AgentSlot& s) {
    return s.agent->transform().position() - glm::vec3(0, Setting(s.agent->baseOffset), 0);
}

// How far from a position Place may look for mesh. Radius 0.5 and height 2 give (1, 2, 1); the
// minimums keep a tiny agent from missing mesh right beside it.
glm::vec3 NavigationSystem::Impl::PlacementExtents(const NavMeshAgent& a) const {
    const float h = std::max(2.0f * Setting(a.radius), 0.5f);
    return glm::vec3(h, std::max(Setting(a.height), 1.0f), h);
}

// Agents with the same area mask share a filter, because the crowd has a fixed number of them. A
// new mask takes the first filter that was not set up yet or that no agent in the crowd uses now.
// This may rewrite a filter, so the number is good only while an agent's applied settings hold it.
int NavigationSystem::Impl::FilterFor(int mask) {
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

// Mask bits are polygon flags directly, while costs are shifted by one because polygon area a + 1
// is navigation area a. Mask 5 admits navigation areas 0 and 2, whose costs sit at 1 and 3. The
// costs are copied, so Step calls this again when the area table changes.
void NavigationSystem::Impl::SetupFilter(dtQueryFilter& f, int mask) {
    f.setIncludeFlags(FlagsOfMask(mask));
    f.setExcludeFlags(0);
    for (int a = 0; a < NavMesh::MaxAreas; ++a) f.setAreaCost(a + 1, NavMesh::GetAreaCost(a));
}

AgentParams NavigationSystem::Impl::ParamsOf(const AgentSlot& s) {
    const NavMeshAgent& a = *s.agent;
    AgentParams p;
    // The crowd was set up for agents up to kMaxAgentRadius, so a larger radius is cut to that.
    p.radius = std::clamp(Setting(a.radius), 0.01f, kMaxAgentRadius);
    p.height = std::max(Setting(a.height), 0.01f);
    p.maxSpeed = std::max(Setting(a.speed), 0.0f);
    p.maxAcceleration = std::max(Setting(a.acceleration), 0.0f);
    // CornerDistance needs an agent in the crowd, and while a request is open its corners still
    // belong to the earlier route.
    if (a.autoBraking && s.hasTarget && !s.arrived && !s.requested && s.crowd >= 0) {
        // Brake so as to stand still at the stopping distance.
        const float left = CornerDistance(s) - std::max(Setting(a.stoppingDistance), 0.0f);
        // The speed from which the agent can still stop in the distance left, v = sqrt(2 * a * d):
        // with acceleration 8 and 1 m left that is 4 m/s. The extra 0.1 keeps it creeping forward,
        // as the limit would otherwise fall to zero at the end.
        p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * std::max(left, 0.0f)) + 0.1f);
    }
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Quality 1..4 picks one of the four avoidance settings; the crowd
    // indexes its table with it, so anything else is clamped into it.
    const int quality = static_cast<int>(a.obstacleAvoidanceType);
    // Quality 0 leaves out separation as well as avoidance.
    if (quality > 0) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.avoidance = static_cast<unsigned char>(std::min(quality, 4) - 1);
    }
    p.filter = static_cast<unsigned char>(FilterFor(a.areaMask));
    return p;
}

// Compares with what was last applied, so an agent whose settings are unchanged costs no call into
// the crowd. Place forces it, because a new crowd agent starts with placeholder values.
void NavigationSystem::Impl::ApplyParams(AgentSlot& s, bool force) {
    const AgentParams p = ParamsOf(s);
    if (!force && p == s.applied) return;
    s.applied = p;
    dtCrowdAgentParams cp{};
    cp.radius = p.radius;
    cp.height = p.height;
    cp.maxAcceleration = p.maxAcceleration;
    cp.maxSpeed = p.maxSpeed;
    // Ranges grow with the agent: a radius of 0.5 m looks 6 m around for neighbours and walls and
    // straightens its path over 15 m.
    cp.collisionQueryRange = p.radius * 12.0f;
    cp.pathOptimizationRange = p.radius * 30.0f;
    cp.separationWeight = 2.0f;
    cp.updateFlags = p.updateFlags;
    cp.obstacleAvoidanceType = p.avoidance;
    cp.queryFilterType = p.filter;
    crowd->updateAgentParameters(s.crowd, &cp);
}

bool NavigationSystem::Impl::Place(AgentSlot& s, const glm::vec3& pos, bool keepTarget) {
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
    // The crowd finds the agent's first polygon with this filter: it must be
    // the agent's own, or ground only other masks walk leaves it off the mesh.
    cp.queryFilterType = static_cast<unsigned char>(FilterFor(s.agent->areaMask));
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

// The slot stays registered. AfterMeshChange tries to place the agent again after the next mesh
// change, without its old destination; a warp can do so sooner.
void NavigationSystem::Impl::TakeOffMesh(AgentSlot& s) {
    if (s.crowd >= 0 && crowd) crowd->removeAgent(s.crowd);
    s.crowd = -1;
    s.requested = s.arrived = false;
}

int NavigationSystem::Impl::AgentsInCrowd() const {
    int n = 0;
    for (auto& s : agents) n += s.crowd >= 0;
    return n;
}

// Hands the slot's destination to the crowd; the agent must be in it. It ends in one of three
// states: failed, when no mesh is near the destination or the crowd refuses; needsRequest, while
// the agent is stopped; or requested, until the next crowd update.
void NavigationSystem::Impl::RequestTarget(AgentSlot& s) {
    s.arrived = false;
    s.failed = false;
    if (!query->isValidPolyRef(s.targetRef, crowd->getFilter(s.applied.filter))) {
        // The destination's tile was rebaked since it was set.
        dtPolyRef ref = 0;
        glm::vec3 point;
        // Searches from the point originally asked for, not the old mesh point, so repeated
        // rebakes do not let the destination drift.
        if (!Nearest(s.target, DestinationExtents(*s.agent), s.agent->areaMask, ref, point)) {
            s.failed = true;
            s.requested = s.needsRequest = false;
            crowd->resetMoveTarget(s.crowd);
            return;
        }
        s.targetRef = ref;
        s.meshTarget = point;
    }
    // A move request would replace the zero velocity that holds a stopped agent, so it waits for
    // Step to see the resume.
    if (s.agent->isStopped) {
        s.needsRequest = true;
        s.requested = false;
        return;
    }
    s.needsRequest = false;
    s.requested = crowd->requestMoveTarget(s.crowd, s.targetRef, &s.meshTarget.x);
    s.failed = !s.requested;
    // If isStopped was cleared since the last frame, Step would still see a resume, find nothing
    // waiting and reset the target just requested.
    s.stopped = false;
}

// Adds up the legs from the agent through its corners. If the last corner is not the path's end, a
// straight line to the corridor's target stands in for the rest: corners after 3 m and 4 m more,
// with the target 5 m beyond, give 12.
float NavigationSystem::Impl::CornerDistance(const AgentSlot& s, bool* exact) const {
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

// Asks the corridor for up to 64 corners when the few the crowd keeps stop short of the end. A
// path with still more corners ends in a straight line again, so the result is then a lower bound.
float NavigationSystem::Impl::ExactRemaining(const AgentSlot& s) const {
    bool exact = false;
    const float quick = CornerDistance(s, &exact);
    if (exact) return quick;
    dtCrowdAgent* ag = crowd->getEditableAgent(s.crowd);
    constexpr int kMax = 64;
    float verts[kMax * 3];
    unsigned char flags[kMax];
    dtPolyRef polys[kMax];
    const int n =
        ag->corridor.findCorners(verts, flags, polys, kMax, query, crowd->getFilter(ag->params.queryFilterType));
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

// The slot's flag covers the time from the request to the next crowd update; after that the
// crowd's own target state tells whether planning goes on.
bool NavigationSystem::Impl::Pending(const AgentSlot& s) const {
    if (s.crowd < 0 || !s.hasTarget || s.arrived || s.failed) return false;
    if (s.requested) return true;
    const unsigned char ts = crowd->getAgent(s.crowd)->targetState;
    return ts == DT_CROWDAGENT_TARGET_REQUESTING || ts == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ts == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavigationSystem::Impl::WriteTransform(AgentSlot& s, float dt) {
    const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
    Transform& t = s.agent->transform();
    const glm::vec3 pos(ag->npos[0], ag->npos[1] + Setting(s.agent->baseOffset), ag->npos[2]);
    t.SetPosition(pos);
    // Read back from the transform rather than copied from pos, so Step compares two values that
    // took the same way.
    s.written = t.position();
    if (dt <= 0.0f || s.arrived) return;
    const glm::vec2 v(ag->vel[0], ag->vel[2]);
    // Squared, so below 0.01 m/s the heading is kept; the direction of so small a velocity is
    // mostly noise.
    if (glm::dot(v, v) < 1e-4f) return;
    const glm::vec3 fwd = t.rotation() * glm::vec3(0, 0, 1);
    const float current = std::atan2(fwd.x, fwd.z);
    const float wanted = std::atan2(v.x, v.y);
    // Yaw 0 faces +z, and v.y holds the z velocity. The remainder picks the shorter way round:
    // from 170 to -170 degrees the difference of -340 becomes 20. At 120 degrees per second a step
    // of 0.1 s then turns 12 of them.
    float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    const float step = glm::radians(std::max(Setting(s.agent->angularSpeed), 0.0f)) * dt;
    delta = std::clamp(delta, -step, step);
    // Sets a pure yaw, so pitch or roll on the transform is dropped.
    t.SetRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
}

void NavigationSystem::Impl::Arrive(AgentSlot& s, float remaining) {
    dtCrowdAgent* ag = crowd->getEditableAgent(s.crowd);
    const float stop = std::max(Setting(s.agent->stoppingDistance), 0.0f);
    // Possible only with a stopping distance below kArriveEpsilon. With 0 and 0.03 m left the
    // agent is put on the end and reports 0; with 2 and 1.9 m left it stays put and reports 1.9.
    if (remaining > stop) {
        // Within a hair of the end but not inside the stopping distance:
        // step onto the end so the remaining distance reads as arrived.
        ag->corridor.movePosition(ag->corridor.getTarget(), query, crowd->getFilter(ag->params.queryFilterType));
        dtVcopy(ag->npos, ag->corridor.getPos());
        remaining = 0.0f;
    }
    crowd->resetMoveTarget(s.crowd);
    // Resetting the target alone would let the agent coast on past its stop.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    s.arrived = true;
    s.arrivedRemaining = remaining;
}

void NavigationSystem::Impl::AfterMeshChange() {
    // Without a crowd the flag stays set, so the change is handled once there is one.
    if (!meshChanged || !crowd) return;
    meshChanged = false;
    for (auto& s : agents) {
        if (s.crowd >= 0) {
            const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
            // Rebuilding a tile makes its old polygon references invalid. An agent whose own
            // polygon is gone is placed again, which also renews its destination; if only the
            // destination's polygon is gone, a new request is enough.
            if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), crowd->getFilter(ag->params.queryFilterType))) {
                const glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
                if (!Place(s, p, true)) TakeOffMesh(s);
            } else if (s.hasTarget && !s.failed &&
                       !query->isValidPolyRef(s.targetRef, crowd->getFilter(ag->params.queryFilterType))) {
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

// Wider than the placement search, at least 2 m each way, so a destination somewhat off the mesh
// is still accepted.
glm::vec3 NavigationSystem::Impl::DestinationExtents(const NavMeshAgent& a) const {
    const float h = std::max(2.0f, 2.0f * Setting(a.radius));
    return glm::vec3(h, std::max(2.0f, Setting(a.height)), h);
}

void NavigationSystem::Impl::Step(float dt) {
    BakeAhead();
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
            if (s.hasTarget && s.needsRequest)
                RequestTarget(s);
            else
                crowd->resetMoveTarget(s.crowd);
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

// ---------------------------------------------------------------- agent services

bool NavigationSystem::AgentSetDestination(NavMeshAgent& a, const glm::vec3& target) {
    if (!impl_->FindSlot(a) || !Finite(target)) return false;
    AgentSlot& s = impl_->SlotOf(a);
    if (s.crowd < 0) return false;
    // Code may set the same destination each frame without restarting the planning. A failed one
    // is tried again.
    if (s.hasTarget && !s.failed && glm::length(target - s.target) < 1e-3f) return true;
    dtPolyRef ref = 0;
    glm::vec3 point;
    // On failure the earlier destination stays in force. True at the end means the destination was
    // accepted, not that a path to it exists.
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
    // A successful warp drops the destination; with no mesh near the position the agent keeps both
    // place and destination.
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
    // The point on the mesh the agent heads for, which may differ from the one asked for.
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
    // Stays true after arrival, until the destination is cleared or fails.
    return s && s->crowd >= 0 && s->hasTarget && !s->failed && !impl_->Pending(*s);
}

NavMeshPathStatus NavigationSystem::AgentPathStatus(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    if (!s || s->crowd < 0 || !s->hasTarget || s->failed) return NavMeshPathStatus::PathInvalid;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(s->crowd);
    if (ag->corridor.getPathCount() == 0) return NavMeshPathStatus::PathInvalid;
    // When the destination cannot be reached the crowd leads to the nearest polygon it can, so a
    // path ending in another polygon is partial.
    return ag->corridor.getLastPoly() == s->targetRef ? NavMeshPathStatus::PathComplete
                                                      : NavMeshPathStatus::PathPartial;
}

float NavigationSystem::AgentRemainingDistance(const NavMeshAgent& a) const {
    const AgentSlot* s = impl_->FindSlot(a);
    // Infinity means not known, off the mesh or still planning, so a test against the stopping
    // distance does not pass too early. No destination, or a failed one, gives 0.
    if (!s || s->crowd < 0) return kInf;
    if (!s->hasTarget || s->failed) return 0.0f;
    if (impl_->Pending(*s)) return kInf;
    // Arrive reset the crowd's target, so the distance it saved is reported instead of measured.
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
    // The crowd's position raised by the base offset, matching what WriteTransform sets. If other
    // code moved the object, this shows the old place until the next Step.
    return glm::vec3(p[0], p[1] + Setting(a.baseOffset), p[2]);
}

}  // namespace engine
