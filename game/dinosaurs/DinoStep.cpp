/*
 * Plays the dust of one foot when the walk animation's event arrives, and shakes the camera where
 * shouldShake is set. The shake component is sought in Awake and again at a step while it is still
 * missing.
 */
#include "game/dinosaurs/DinoStep.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/dinosaurs/CameraShake.h"

namespace game {

void DinoStep::FindShake() {
    engine::Camera* cam = nullptr;
    if (auto* gm = GameManager::Instance(); gm && gm->mainCamera) cam = gm->mainCamera.Get();
    // Used when there is no game manager or it has no camera set. With no camera at all
    // cameraShake becomes null, and Step searches again.
    if (!cam) cam = engine::Camera::main();
    cameraShake = cam ? cam->GetComponentInParent<CameraShake>(true) : nullptr;
}

void DinoStep::Awake() {
    if (shouldShake) FindShake();
}

void DinoStep::PlayLeft() { Step(left); }
void DinoStep::PlayRight() { Step(right); }

void DinoStep::OnAnimationEvent(std::string_view name) {
    if (name == "PlayLeft") PlayLeft();
    else if (name == "PlayRight") PlayRight();
}

void DinoStep::Step(const std::vector<engine::Ref<engine::ParticleSystem>>& effects) {
    for (const auto& effect : effects) {
        if (effect) effect->Play();
        if (shouldShake) {
            if (!cameraShake) FindShake();
            if (cameraShake) cameraShake->Shake(1.0f);
        }
    }
}

}  // namespace game
