#pragma once
// DinosaurUI: the small interface over a dinosaur's head: a health bar that
// fills with the charm received, a target circle on the dinosaur the keeper
// is charming, and a no-cage icon while no enclosure for the species has been
// bought. Each element pops in and out with a short scale tween and is
// switched off when hidden. It also plays the hearts of a taming.
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/TemplateRef.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

class DinosaurUI : public engine::Component {
public:
    static constexpr float ANIMATION_DURATION = 0.4f;
    // How fast the shown fill follows the charm, per second.
    static constexpr float FillFollowRate = 3.0f;

    // Authored.
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::GameObject> targetImage;
    engine::Ref<engine::GameObject> noCageIcon;
    engine::Ref<engine::Animator> healthAnimator;  // "time" is the shown fill, "isFinished" the tamed look
    engine::TemplateRef heartBurst;
    engine::Ref<engine::GameObject> heartFollow;
    float cageIconCloseDelay = 1.0f;

    // State.
    float maxHp = 0.0f;
    engine::Ref<engine::Camera> cam;
    bool hpShowing = false;
    bool targetShowing = false;
    bool noCageShowing = false;
    glm::vec3 targetImageLocalScale{1.0f};
    float targetFillAmount = 0.0f;

    void Initialize(float maxHp);
    void UpdateHealthBar(float hp);
    void OpenHealthBar(bool onOff);
    engine::Routine DelayOpenHealthBar(bool onOff, float time);
    void OpenTargetCircle(bool onOff);
    void OpenNoCageIcon(bool onOff);
    engine::Routine DelayCageIcon(bool onOff, float waitTime);
    void HeartBurst();
    void CloseHeartFollow();

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "DinosaurUI"; }

private:
    // Pops an element in from 0 to `full`, or out from `full` to 0 and off.
    static void PopIn(engine::GameObject& element, glm::vec3 full);
    static engine::Tween PopOut(engine::GameObject& element, glm::vec3 full, const engine::Tween& running);
    engine::Camera* MainCamera();

    // The pop-outs under way, one per element.
    engine::Tween hpHide_;
    engine::Tween targetHide_;
    engine::Tween cageHide_;
};

}  // namespace game
