#pragma once
// FollowObject: the camera rig. It glides after the keeper, eases the
// orthographic camera out while the keeper stands still, adds an offset for
// how the keeper travels (on foot, small or large mount), and flies to a
// queue of points of interest and back while the keeper is held still.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/PlayerCameraState.h"

namespace game {

class PlayerMove;

class FollowObject : public engine::Component {
public:
    static FollowObject* instance;

    // Authored.
    engine::Ref<engine::Transform> target;  // the keeper when not set
    float cameraSpeed = 10.0f;              // world units per second during flights
    float smoothSpeed = 0.0f;
    float waitTimeForCinematics = 2.0f;  // seconds each point is shown
    float waitTimeForZoomOut = 3.0f;     // stillness before the idle zoom
    float idleZoomOut = 0.0f;            // orthographic size while the keeper stands still
    std::vector<float> zoomOffsets;      // by PlayerCameraState
    engine::Ref<engine::Camera> cam;     // the camera on the rig

    glm::vec3 velocity{0.0f};
    std::vector<engine::Ref<engine::Transform>> cinematicQueue;
    float orthoSize = 0.0f;
    engine::Ref<PlayerMove> playerMove;
    bool isMoving = false;  // a flight is running
    float zoomOffset = 0.0f;

    void ChangeTarget(engine::Transform* newTarget) { target = newTarget; }
    void DoCinematicMove(engine::Transform* newTarget, float waitBeforeStart);
    float CalculateWaitTime(const glm::vec3& targetPos) const;
    void ChangeZoomOffset(PlayerCameraState state);
    nlohmann::json Report() const;

    FollowObject() = default;
    FollowObject(const FollowObject&) = default;
    ~FollowObject() override { OnDestroy(); }

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "FollowObject"; }

    static constexpr float ZoomRate = 3.0f;

private:
    engine::Routine Flight(float waitBeforeStart);
    engine::Transform* Keeper() const;
    bool subscribed_ = false;
};

}  // namespace game
