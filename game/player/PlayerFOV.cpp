#include "game/player/PlayerFOV.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "game/core/ExtensionMethods.h"
#include "game/player/ICharmTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/player/UpgradeEvents.h"

namespace game {

PlayerFOV::~PlayerFOV() { UpgradeEvents::OnCharmingRadiusUpgrade.Remove(this, &PlayerFOV::CharmingRadiusUpgrade); }

void PlayerFOV::Awake() {
    // Upgrades overwrite the authored fields in place, so ResetUpgrades needs these copies.
    viewRadiusInit = viewRadius;
    viewAngleInit = viewAngle;
}

void PlayerFOV::OnEnable() { UpgradeEvents::OnCharmingRadiusUpgrade.Add(this, &PlayerFOV::CharmingRadiusUpgrade); }

void PlayerFOV::OnDisable() { UpgradeEvents::OnCharmingRadiusUpgrade.Remove(this, &PlayerFOV::CharmingRadiusUpgrade); }

void PlayerFOV::Start() {
    if (viewMeshFilter) {
        viewMesh = &viewMeshFilter->mesh();
        viewMesh->name = "View Mesh";
    }
    visibleTargets.reserve(BufferSize);
    // Each step adds its own point and at most two edge points: 60 steps need up to 181 places and
    // get 188. The clamp keeps a negative count from becoming a huge unsigned size.
    viewPoints_.reserve(static_cast<size_t>(std::max(StepCount(), 0)) * 3 + 8);
    if (auto* move = gameObject().GetComponent<PlayerMove>(); move && move->CharacterMesh())
        playerTransform = move->CharacterMesh();
    StartRoutine(SearchRoutine());
}

engine::Routine PlayerFOV::SearchRoutine() {
    // Once per physics step, after the step has moved the colliders.
    for (;;) {
        co_await engine::NextFixedStep();
        FindVisibleTargets();
    }
}

const engine::Transform& PlayerFOV::Body() const { return playerTransform ? *playerTransform : transform(); }

float PlayerFOV::BodyHeading() const {
    glm::vec3 f = Body().forward();
    // A body facing straight up or down has no heading on the ground, so 0 is used.
    if (f.x == 0.0f && f.z == 0.0f) return 0.0f;
    // Headings run from +Z towards +X, so a forward of (1, 0, 0) gives 90. DirectionFromAngle is
    // the inverse and relies on the same order of sine and cosine.
    return glm::degrees(std::atan2(f.x, f.z));
}

void PlayerFOV::CharmingRadiusUpgrade(float amount) {
    viewRadius += amount;
    // Computed afresh from the radius reached, so the angle does not depend on how many upgrades
    // led there.
    viewAngle = ExtensionMethods::Map(viewRadius, minRadius, maxRadius, minAngle, maxAngle);
}

void PlayerFOV::ResetUpgrades() {
    viewRadius = viewRadiusInit;
    viewAngle = viewAngleInit;
}

glm::vec3 PlayerFOV::DirectionFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += BodyHeading();
    float r = glm::radians(angleInDegrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

ViewCastInfo PlayerFOV::ViewCast(float globalAngle) const {
    glm::vec3 dir = DirectionFromAngle(globalAngle, true);
    glm::vec3 origin = transform().position();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, dir, hit, viewRadius, obstacleMask, engine::QueryTriggerInteraction::Ignore))
        return {true, hit.point, hit.distance, globalAngle};
    // A miss is reported as a point at full range, which lets callers compare distances and draw
    // the outline without a special case.
    return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

// Halves the interval while keeping its lower end on the side that matches minViewCast. Each probe
// is compared with that original cast, not with the previous probe. Four rounds narrow a gap of 1
// degree to 1/16 of a degree. A side that no probe landed on keeps its zero point, which
// DrawFieldOfView reads as nothing to add.
EdgeInfo PlayerFOV::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    glm::vec3 minPoint(0.0f), maxPoint(0.0f);
    for (int i = 0; i < edgeResolveIterations; ++i) {
        float angle = (minAngle + maxAngle) / 2.0f;
        ViewCastInfo cast = ViewCast(angle);
        bool jumpExceeded = std::abs(minViewCast.distance - cast.distance) > edgeDistanceThreshold;
        if (cast.hit == minViewCast.hit && !jumpExceeded) {
            minAngle = angle;
            minPoint = cast.point;
        } else {
            maxAngle = angle;
            maxPoint = cast.point;
        }
    }
    return {minPoint, maxPoint};
}

void PlayerFOV::LoseSight(engine::Collider& collider) {
    auto* dino = collider.gameObject().GetComponentInParent<ICharmTarget>(true);
    if (!dino) return;
    dino->LoseSight();
    // The beam stops with the dinosaur it charms; another one beside the cone
    // does not cut the charm of the one ahead.
    if (Player* player = Player::Instance(); player && player->target.Get() == dino) player->CloseAttackFX();
}

void PlayerFOV::RefreshBuffer(int count) {
    // Every dinosaur of the last search that this one did not find has left
    // the radius: it loses the marking and drains, even while others remain.
    // One destroyed since (its level went) is skipped.
    for (auto& entry : enemies) {
        engine::Collider* old = entry.Get();
        if (!old) continue;
        bool found = false;
        for (int i = 0; i < count && !found; ++i) found = hits_[static_cast<size_t>(i)] == old;
        if (!found) LoseSight(*old);
    }
    // Overwritten only after the comparison above, which needs the previous search's colliders.
    // Entries past count are emptied so that they are not reported lost a second time.
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (static_cast<int>(i) < count) enemies[i] = hits_[i];
        else enemies[i].Reset();
    }
}

void PlayerFOV::FindVisibleTargets() {
    visibleTargets.clear();
    const glm::vec3 origin = transform().position();
    hits_.fill(nullptr);
    int count = engine::Physics::OverlapSphereNonAlloc(origin, viewRadius, hits_, targetMask,
                                                        engine::QueryTriggerInteraction::Ignore);
    Player* player = Player::Instance();
    // Runs before the early return, so dinosaurs are released even when the radius has become
    // empty.
    RefreshBuffer(count);
    if (count == 0) {
        if (player) player->CloseAttackFX();
        return;
    }

    glm::vec3 forward = Body().forward();
    forward.y = 0.0f;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = hits_[static_cast<size_t>(i)];
        engine::GameObject& object = collider->gameObject();
        glm::vec3 toTarget = object.transform().position() - origin;
        float distance = glm::length(toTarget);
        if (!(distance > 0.0f) || !std::isfinite(distance)) continue;  // no direction to look in
        glm::vec3 dir = toTarget / distance;
        // The cone lies on the ground: its angle is measured in the ground plane,
        // so what the keeper sees matches what is drawn whatever the heights.
        glm::vec3 flat(dir.x, 0.0f, dir.z);
        bool inCone = false;
        if (glm::length(flat) > 0.0f && glm::length(forward) > 0.0f) {
            // Rounding can push the cosine just past 1, where acos gives NaN and the comparison
            // below fails; the clamp keeps a dinosaur straight ahead in the cone.
            float cosine = glm::clamp(glm::dot(glm::normalize(flat), glm::normalize(forward)), -1.0f, 1.0f);
            // viewAngle is the full opening, so 60 admits anything less than 30 degrees to either
            // side, and exactly 30 is outside.
            inCone = glm::degrees(std::acos(cosine)) < viewAngle / 2.0f;
        }
        // The ray is cast only for dinosaurs in the cone and stops at the target's distance, so an
        // obstacle behind the dinosaur does not hide it.
        bool hidden = inCone && engine::Physics::Raycast(origin, dir, distance, obstacleMask,
                                                          engine::QueryTriggerInteraction::Ignore);
        if (inCone && !hidden) {
            visibleTargets.emplace_back(&object);
            continue;
        }
        // Out of the cone or behind an obstacle: this dinosaur is no longer seen.
        LoseSight(*collider);
    }
    // Raised once, after the loop, so the listener can choose among all the dinosaurs seen.
    if (!visibleTargets.empty()) OnSeeEnemy.Invoke(visibleTargets);
}

nlohmann::json PlayerFOV::Report() const {
    nlohmann::json visible = nlohmann::json::array();
    for (const auto& t : visibleTargets)
        if (t) visible.push_back(t->name());
    return {{"viewRadius", viewRadius}, {"viewAngle", viewAngle}, {"visible", visible}};
}

int PlayerFOV::StepCount() const {
    float rays = viewAngle * meshResolution;
    // Converting NaN or infinity to int is undefined, so such a product counts as no rays.
    if (!std::isfinite(rays)) return 0;
    return static_cast<int>(std::nearbyint(rays));  // a half goes to the even neighbour
}

void PlayerFOV::LateUpdate() { DrawFieldOfView(); }

void PlayerFOV::DrawFieldOfView() {
    if (!viewMesh) return;
    // The cone is only drawn: where nothing draws, its rays are not cast.
    if (!world().drawn()) return;
    int stepCount = StepCount();
    viewMesh->Clear();
    if (stepCount <= 0) return;  // refused when authored; nothing to draw
    float stepAngleSize = viewAngle / static_cast<float>(stepCount);
    float heading = BodyHeading();
    viewPoints_.clear();
    ViewCastInfo oldCast;
    for (int i = 0; i <= stepCount; ++i) {
        float angle = heading - viewAngle / 2.0f + stepAngleSize * static_cast<float>(i);
        ViewCastInfo cast = ViewCast(angle);
        if (i > 0) {
            bool thresholdExceeded = std::abs(oldCast.distance - cast.distance) > edgeDistanceThreshold;
            if (oldCast.hit != cast.hit || (oldCast.hit && cast.hit && thresholdExceeded)) {
                EdgeInfo edge = FindEdge(oldCast, cast);
                if (edge.pointA != glm::vec3(0.0f)) viewPoints_.push_back(edge.pointA);
                if (edge.pointB != glm::vec3(0.0f)) viewPoints_.push_back(edge.pointB);
            }
        }
        viewPoints_.push_back(cast.point);
        oldCast = cast;
    }

    const engine::Transform& root = transform();
    glm::mat4 toLocal = root.worldToLocalMatrix();
    viewMesh->vertices.push_back(glm::vec3(0.0f));
    for (const glm::vec3& p : viewPoints_) viewMesh->vertices.push_back(glm::vec3(toLocal * glm::vec4(p, 1.0f)));
    for (size_t k = 0; k + 2 < viewMesh->vertices.size(); ++k) {
        viewMesh->triangles.push_back(0);
        viewMesh->triangles.push_back(static_cast<uint32_t>(k + 1));
        viewMesh->triangles.push_back(static_cast<uint32_t>(k + 2));
    }
    viewMesh->RecalculateNormals();
    viewMesh->RecalculateBounds();
}

}  // namespace game
