#include "game/dinosaurs/DinosaurUI.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"

namespace game {

using engine::Ease;
using engine::Tweens;

void DinosaurUI::Awake() { cam = MainCamera(); }

engine::Camera* DinosaurUI::MainCamera() {
    if (auto* gm = GameManager::Instance(); gm && gm->mainCamera) return gm->mainCamera.Get();
    return engine::Camera::main();
}

void DinosaurUI::Initialize(float hp) {
    // A copy (a respawned dinosaur) must not mistake the original's pop-outs for its own.
    hpHide_ = targetHide_ = cageHide_ = engine::Tween();
    if (targetImage) targetImageLocalScale = targetImage->transform().localScale();
    maxHp = hp;
    // Counted as shown so that both close animations run and both end hidden.
    hpShowing = true;
    targetShowing = true;
    noCageShowing = false;
    // A copy of a tamed dinosaur (a respawned one) starts with a fresh bar.
    targetFillAmount = 0.0f;
    if (healthAnimator) {
        if (healthAnimator->HasParameter("isFinished")) healthAnimator->SetBool("isFinished", false);
        if (healthAnimator->HasParameter("time")) healthAnimator->SetFloat("time", 0.0f);
    }
    OpenHealthBar(false);
    OpenTargetCircle(false);
}

void DinosaurUI::PopIn(engine::GameObject& element, glm::vec3 full) {
    engine::Transform& t = element.transform();
    // A pop-out still running would switch the element off when it ends.
    Tweens::Kill(&t);
    element.SetActive(true);
    t.SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(t, full, ANIMATION_DURATION).SetEase(Ease::OutBack).SetTarget(&t);
}

engine::Tween DinosaurUI::PopOut(engine::GameObject& element, glm::vec3 full, const engine::Tween& running) {
    // Asked again while it pops out (the flags follow the still active
    // object): let the pop-out finish rather than start it over every time.
    if (running.IsActive()) return running;
    engine::Transform& t = element.transform();
    Tweens::Kill(&t);
    t.SetLocalScale(full);
    engine::Ref<engine::GameObject> ref(&element);
    return Tweens::Scale(t, glm::vec3(0.0f), ANIMATION_DURATION)
        .SetEase(Ease::InBack)
        .SetTarget(&t)
        .OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
}

void DinosaurUI::OpenHealthBar(bool onOff) {
    if (!healthBar) return;
    if (!hpShowing && onOff) {
        hpShowing = true;
        PopIn(*healthBar, glm::vec3(1.0f));
    } else if (hpShowing && !onOff) {
        hpShowing = false;
        hpHide_ = PopOut(*healthBar, glm::vec3(1.0f), hpHide_);
    }
}

engine::Routine DinosaurUI::DelayOpenHealthBar(bool onOff, float time) {
    co_await engine::Wait(time);
    OpenHealthBar(onOff);
}

void DinosaurUI::OpenTargetCircle(bool onOff) {
    if (!targetImage) return;
    if (!targetShowing && onOff) {
        targetShowing = true;
        PopIn(*targetImage, targetImageLocalScale);
    } else if (targetShowing && !onOff) {
        targetShowing = false;
        targetHide_ = PopOut(*targetImage, targetImageLocalScale, targetHide_);
    }
}

void DinosaurUI::OpenNoCageIcon(bool onOff) { StartRoutine(DelayCageIcon(onOff, cageIconCloseDelay)); }

engine::Routine DinosaurUI::DelayCageIcon(bool onOff, float waitTime) {
    if (!noCageIcon) co_return;
    if (onOff && !noCageShowing) {
        noCageShowing = true;
        PopIn(*noCageIcon, glm::vec3(1.0f));
    } else if (noCageShowing && !onOff) {
        // Still counted as shown while it waits: a show request now does
        // nothing and the hide goes ahead.
        co_await engine::Wait(waitTime);
        if (!noCageIcon) co_return;
        noCageShowing = false;
        cageHide_ = PopOut(*noCageIcon, glm::vec3(1.0f), cageHide_);
    }
}

void DinosaurUI::UpdateHealthBar(float hp) {
    int clips = healthAnimator ? healthAnimator->GetCurrentAnimatorClipInfoCount(0) : 1;
    float share = maxHp > 0.0f ? hp / maxHp : 0.0f;
    targetFillAmount = share * static_cast<float>(clips);
}

void DinosaurUI::HeartBurst() {
    if (heartBurst) {
        engine::GameObject* burst =
            world().Instantiate(*heartBurst, transform().position(), glm::quat(1, 0, 0, 0), &transform());
        (void)burst;
    }
    if (heartFollow) heartFollow->SetActive(true);
}

void DinosaurUI::CloseHeartFollow() {
    if (heartFollow) heartFollow->SetActive(false);
}

void DinosaurUI::Update() {
    // The flags follow the objects: an element switched off from outside
    // counts as hidden.
    targetShowing = targetImage && targetImage->activeInHierarchy();
    hpShowing = healthBar && healthBar->activeInHierarchy();

    // Face the camera rig.
    if (!cam) cam = MainCamera();
    if (cam && healthBar) {
        engine::Transform* rig = cam->transform().parent();
        engine::Transform* barParent = healthBar->transform().parent();
        if (rig && barParent) barParent->SetRotation(rig->rotation());
    }

    if (healthAnimator && healthAnimator->HasParameter("time")) {
        float shown = healthAnimator->GetFloat("time");
        float k = std::min(1.0f, world().time().deltaTime * FillFollowRate);
        healthAnimator->SetFloat("time", shown + (targetFillAmount - shown) * k);
    }
}

}  // namespace game
