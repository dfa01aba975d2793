#pragma once
// NavMeshObstacle: a box or an upright cylinder ("Capsule") that agents cannot
// walk through while the obstacle is active and enabled. It is carved out of
// the mesh, so paths go around it; moving it carves it again at its new place.
#include <string>

#include <glm/glm.hpp>

#include "engine/nav/NavLink.h"
#include "engine/scene/Component.h"

namespace engine {

enum class NavMeshObstacleShape { Box, Capsule };

class NavMeshObstacle : public Component {
public:
    NavMeshObstacle() = default;
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box, local space
    float radius = 0.5f;   // capsule, scaled by the larger of x and z
    float height = 2.0f;   // capsule, scaled by y

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "NavMeshObstacle"; }

private:
    friend class NavigationSystem;
    NavLink link_;
};

}  // namespace engine
