#pragma once
// NavMeshSurface: marks the box footprint of its object as ground of one
// navigation area. The box (center, size) is in the object's local space, so
// it follows the object's position, rotation and scale. Its top faces become
// walkable mesh at the next bake; a "Not Walkable" surface cuts a hole.
// Where two surfaces meet at the same height the higher area number wins.
#include <string>

#include <glm/glm.hpp>

#include "engine/nav/NavLink.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    NavMeshSurface() = default;
    ~NavMeshSurface() override;

    std::string area = "Walkable";
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // Rebakes the tiles of the world's mesh whose surfaces changed.
    void BuildNavMesh();

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "NavMeshSurface"; }

private:
    friend class NavigationSystem;
    NavLink link_;
};

}  // namespace engine
