#pragma once
// PlayerFOV: the keeper's view. Once per physics step it finds the wild
// dinosaurs within viewRadius of the keeper, strictly inside the cone of
// viewAngle degrees around the way the body faces, and not hidden behind an
// obstacle, and reports them (OnSeeEnemy) to the keeper's targeting. Every
// frame it draws the cone on the ground as a fan whose outline stops at
// obstacles, with the edges where the view is cut found by bisection.
//
// The search writes into a fixed buffer of 5 colliders and the cone reuses
// its lists, so a steady step allocates nothing.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

// One view ray: where it stopped and at which heading (degrees).
struct ViewCastInfo {
    bool hit = false;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    float angle = 0.0f;
};

// The last points found on either side of an outline edge; (0, 0, 0) where a
// side was never reached.
struct EdgeInfo {
    glm::vec3 pointA{0.0f};
    glm::vec3 pointB{0.0f};
};

class PlayerFOV : public engine::Component {
public:
    static constexpr int BufferSize = 5;
    using Targets = std::vector<engine::Ref<engine::GameObject>>;

    // Raised after a search that saw at least one dinosaur.
    static inline engine::Event<const Targets&> OnSeeEnemy;

    // Authored.
    float viewRadius = 5.0f;
    float viewAngle = 60.0f;  // the full opening, degrees
    int targetMask = 0;       // layer bits of wild dinosaurs
    int obstacleMask = 0;     // layer bits that block the view
    float minRadius = 5.0f;
    float maxRadius = 10.0f;
    float minAngle = 60.0f;
    float maxAngle = 120.0f;
    float meshResolution = 1.0f;  // rays per degree of the drawn cone
    int edgeResolveIterations = 4;
    float edgeDistanceThreshold = 0.5f;
    engine::Ref<engine::MeshFilter> viewMeshFilter;

    // Taken when created and on the first frame.
    float viewRadiusInit = 0.0f;
    float viewAngleInit = 0.0f;
    engine::Ref<engine::Transform> playerTransform;  // the body, whose facing centres the cone
    engine::Mesh* viewMesh = nullptr;                // "View Mesh", owned by viewMeshFilter

    // State.
    Targets visibleTargets;
    std::array<engine::Ref<engine::Collider>, BufferSize> enemies;  // what the last search found

    void CharmingRadiusUpgrade(float amount);
    void ResetUpgrades();
    // The ground-plane unit vector of a heading; a heading that is not global
    // is relative to the body's heading.
    glm::vec3 DirectionFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
    void FindVisibleTargets();
    // Rebuilds the cone mesh (run after every frame's updates).
    void DrawFieldOfView();
    // Rays the cone is drawn with before edge refinement.
    int StepCount() const;
    // The body's heading in degrees.
    float BodyHeading() const;
    // {viewRadius, viewAngle, visible: names} for the state dump.
    nlohmann::json Report() const;

    PlayerFOV() = default;
    PlayerFOV(const PlayerFOV&) = default;
    ~PlayerFOV() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    std::string TypeName() const override { return "PlayerFOV"; }

private:
    engine::Routine SearchRoutine();
    // Takes the count colliders the query wrote in place of the last search's.
    void RefreshBuffer(int count);
    // The dinosaur a collider belongs to loses the keeper's marking (and the
    // keeper's charm effect stops if it was the one charmed).
    static void LoseSight(engine::Collider& collider);
    const engine::Transform& Body() const;

    std::array<engine::Collider*, BufferSize> hits_{};
    std::vector<glm::vec3> viewPoints_;
};

}  // namespace game
