#pragma once
// DinoMotion: the body motion of a dinosaur model, read from its animator's
// parameters: a bob and a sway of each stride while it walks (faster with
// "velocity"), a slow breath while it stands, and lying low while
// "isSleeping". It moves the model's body (the first child), so the
// dinosaur's own transform stays with the brain and the agent.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace game {

class DinoMotion : public engine::Component {
public:
    // Authored.
    float strideLength = 1.2f;  // metres per stride (two footfalls)
    float bobHeight = 0.08f;    // lift at mid-stride, at full walk
    float swayDegrees = 4.0f;   // roll from side to side, at full walk
    float breathScale = 0.015f; // swell of a breath while standing
    float breathRate = 1.5f;    // radians per second
    float sleepDrop = 0.25f;    // how much lower it lies asleep
    float sleepRoll = 12.0f;    // degrees it leans while asleep

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "DinoMotion"; }

private:
    engine::Ref<engine::Animator> anim_;
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1, 0, 0, 0};
    glm::vec3 restScale_{1.0f};
    float stride_ = 0.0f;
    float breath_ = 0.0f;
    float sleep_ = 0.0f;  // 0 awake, 1 lying down
    bool ready_ = false;
};

}  // namespace game
