#pragma once
// WorldMapView: moves the world map's camera between the buildings as the
// map's animator plays its "to_level{n}" and "to_level{n}_back" states (n the
// 1-based slot): from wherever the view is when a state starts to the n-th
// view point, over the state's length, eased in and out.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

class WorldMapView : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Animator> animator;                 // the map's animator
    std::vector<engine::Ref<engine::Transform>> viewPoints;  // one per slot, in slot order

    // The slot a state name leads to (1-based), or 0.
    static int SlotOf(const std::string& state);

    WorldMapView() = default;
    WorldMapView(const WorldMapView& other)
        : engine::Component(other), animator(other.animator), viewPoints(other.viewPoints) {}

    void OnEnable() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "WorldMapView"; }

private:
    void Place(int slot, float t);
    std::string state_;
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
