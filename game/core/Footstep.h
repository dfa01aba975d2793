#pragma once
// Footstep: a step sound (and the foot's dust) on the walk animation's events.
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class Footstep : public engine::Component {
public:
    // Authored: the dust effects of each foot.
    std::vector<engine::Ref<engine::ParticleSystem>> left;
    std::vector<engine::Ref<engine::ParticleSystem>> right;

    void PlayLeft();
    void PlayRight();

    // The walk animation names its events "PlayLeft" and "PlayRight".
    void OnAnimationEvent(std::string_view name) override;

private:
    void Step(const std::vector<engine::Ref<engine::ParticleSystem>>& effects);
};

}  // namespace game
