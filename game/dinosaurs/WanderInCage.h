#pragma once
// WanderInCage: a dinosaur strolls to a random reachable spot within its
// enclosure's wander radius, then pauses (the in-cage IdleState) and strolls
// again.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "game/dinosaurs/IState.h"

namespace game {

class DinosaurBrain;

class WanderInCage : public IState {
public:
    static constexpr float StoppingDistance = 1.0f;
    static constexpr float AgentRadius = 0.1f;

    WanderInCage(DinosaurBrain& owner, engine::Component* enclosure) : owner(owner), enclosure(enclosure) {}

    void Enter() override;
    void Execute() override;
    void Exit() override {}
    const char* Name() const override { return "WanderInCage"; }

    // A reachable point near origin + a random point of the sphere of radius
    // dist, on the areas of layermask. When the mesh has no point there the
    // stroll heads back to the enclosure's landing point (or stays put).
    glm::vec3 RandomNavSphere(const glm::vec3& origin, float dist, int layermask) const;

    DinosaurBrain& owner;
    engine::Ref<engine::Component> enclosure;
};

}  // namespace game
