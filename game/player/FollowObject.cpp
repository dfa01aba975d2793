/*
 * Moves the camera rig in LateUpdate in one of two modes: a spring towards the target normally,
 * and constant speed while isMoving is set. DoCinematicMove queues a point and starts Flight,
 * which only switches the target and waits out the computed travel times; LateUpdate does the
 * moving. Zoom is eased outside flights, from the keeper's last move time and the offset chosen by
 * the bus event.
 */
#include "game/player/FollowObject.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "game/core/BusSystem.h"
#include "game/player/PlayerMove.h"

namespace game {

FollowObject* FollowObject::instance = nullptr;

namespace {

// Critically damped spring towards target (no speed limit); velocity carries
// over between frames.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    // smoothSpeed defaults to 0, which makes the smoothing time 0; the floor keeps the division
    // below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): x = 0.5 gives 1 / 1.649 = 0.606, against an exact 0.607.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 out = target + (change + temp) * decay;
    // A positive dot product means out lies beyond the target as seen from current. Snapping there
    // and zeroing the velocity prevents a swing back.
    if (glm::dot(target - current, out - target) > 0.0f) {  // overshot
        out = target;
        velocity = glm::vec3(0.0f);
    }
    return out;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxStep) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxStep || dist == 0.0f) return target;
    return current + d / dist * maxStep;
}

}  // namespace

engine::Transform* FollowObject::Keeper() const { return playerMove ? &playerMove->transform() : nullptr; }

void FollowObject::OnEnable() {
    if (auto* bus = BusSystem::Bus()) {
        bus->OnChangeZoomOffset.Add(this, &FollowObject::ChangeZoomOffset);
        subscribed_ = true;
    }
}

void FollowObject::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = BusSystem::Bus()) bus->OnChangeZoomOffset.Remove(this, &FollowObject::ChangeZoomOffset);
}

void FollowObject::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FollowObject::Start() {
    instance = this;
    if (!cam) cam = GetComponentInChildren<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
    if (cam) orthoSize = cam->orthographicSize;
    playerMove = PlayerMove::Instance();
    if (!target) target = Keeper();
    // Without a keeper there is nothing to follow.
    SetEnabled(playerMove != nullptr);
    // OnEnable subscribes to nothing if it ran before the bus existed, so it is tried again here.
    if (playerMove && !subscribed_) OnEnable();
}

void FollowObject::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (target) {
        const glm::vec3 goal = target->position();
        if (isMoving)
            transform().SetPosition(MoveTowards(transform().position(), goal, cameraSpeed * dt));
        else
            transform().SetPosition(
                SmoothDamp(transform().position(), goal, velocity, engine::Time::smoothDeltaTime() * smoothSpeed, dt));
    }
    if (isMoving || !cam) return;
    const bool idle = playerMove && engine::Time::time() > playerMove->lastMoveTime + waitTimeForZoomOut;
    const float wanted = (idle ? idleZoomOut : orthoSize) + zoomOffset;
    // Closes a share of the remaining gap each frame: a dt of 0.02 closes 6% of it. The clamp
    // keeps a frame longer than a third of a second from overshooting.
    cam->orthographicSize += (wanted - cam->orthographicSize) * std::clamp(dt * ZoomRate, 0.0f, 1.0f);
}

void FollowObject::ChangeZoomOffset(PlayerCameraState state) {
    const size_t index = static_cast<size_t>(state);
    // The authored list may be shorter than the enum; the previous offset then stays in force.
    if (index >= zoomOffsets.size()) {
        engine::Log::Error("FollowObject: no zoom offset for camera state " + std::to_string(index), &gameObject());
        return;
    }
    zoomOffset = zoomOffsets[index];
}

// Seconds of travel at flight speed: 30 units at speed 10 take 3 s. A zero or negative speed gives
// 0 instead of an infinite or negative wait.
float FollowObject::CalculateWaitTime(const glm::vec3& targetPos) const {
    if (cameraSpeed <= 0.0f) return 0.0f;
    return glm::distance(transform().position(), targetPos) / cameraSpeed;
}

void FollowObject::DoCinematicMove(engine::Transform* newTarget, float waitBeforeStart) {
    if (!newTarget) return;
    bool queued = std::any_of(cinematicQueue.begin(), cinematicQueue.end(),
                              [&](const engine::Ref<engine::Transform>& r) { return r.Get() == newTarget; });
    if (!queued) cinematicQueue.emplace_back(newTarget);
    StartRoutine(Flight(waitBeforeStart));
}

engine::Routine FollowObject::Flight(float waitBeforeStart) {
    co_await engine::Wait(waitBeforeStart);
    if (playerMove) playerMove->StopMoving();
    isMoving = true;
    // Newest first; points added meanwhile are picked up by the growing length.
    for (size_t i = 0; i < cinematicQueue.size(); ++i) {
        engine::Transform* point = cinematicQueue[cinematicQueue.size() - 1 - i].Get();
        if (!point) continue;  // gone with its level
        target = point;
        // Travel time plus viewing time: a point 30 units away takes 3 + 2 = 5 s with the default
        // values.
        co_await engine::Wait(CalculateWaitTime(point->position()) + waitTimeForCinematics);
    }
    cinematicQueue.clear();
    target = Keeper();
    // isMoving stays set over the way back, so LateUpdate still moves at cameraSpeed and the
    // computed wait matches the trip.
    if (target) co_await engine::Wait(CalculateWaitTime(target->position()));
    if (playerMove) playerMove->EnableMoving();
    isMoving = false;
}

nlohmann::json FollowObject::Report() const {
    glm::vec3 p = transform().position();
    nlohmann::json j;
    j["position"] = {p.x, p.y, p.z};
    j["orthographicSize"] = cam ? cam->orthographicSize : 0.0f;
    j["zoomOffset"] = zoomOffset;
    j["cinematic"] = isMoving;
    return j;
}

}  // namespace game
