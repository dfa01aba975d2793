#pragma once
// VisitorMotion: the visible movement of a visitor's figure, driven by its
// animator's state: a bob of the body and swinging arms while it walks
// ("Walk"), both hands raised and clapping while it claps ("Clap"), still
// otherwise.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

class VisitorMotion : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> armL;
    engine::Ref<engine::Transform> armR;
    float stepRate = 9.0f;    // radians per second of the walk cycle
    float bobHeight = 0.06f;
    float armSwing = 35.0f;   // degrees
    float clapRate = 14.0f;

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "VisitorMotion"; }

private:
    float phase_ = 0.0f;
    glm::vec3 bodyRest_{0.0f};
};

}  // namespace game
