#pragma once
// DinoStep: the footfalls of a dinosaur's walk: dust at each foot and, for
// the heavy kinds, a small shake of the camera.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace game {

class CameraShake;

class DinoStep : public engine::Component {
public:
    // Authored.
    std::vector<engine::Ref<engine::ParticleSystem>> left;
    std::vector<engine::Ref<engine::ParticleSystem>> right;
    bool shouldShake = false;

    engine::Ref<CameraShake> cameraShake;

    void PlayLeft();
    void PlayRight();

    void Awake() override;
    // The walk animation names its events "PlayLeft" and "PlayRight".
    void OnAnimationEvent(std::string_view name) override;
    std::string TypeName() const override { return "DinoStep"; }

private:
    void Step(const std::vector<engine::Ref<engine::ParticleSystem>>& effects);
    void FindShake();
};

}  // namespace game
