/*
 * Shows and hides a label by scaling it between minScale and maxScale. PopUp and PopDown return
 * early when showing already has the wanted value, and a label shrunk to zero is also switched off
 * through Hide, which raises onHidden.
 */
#include "game/park/WorldLabel.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"

namespace game {

void WorldLabel::Start() {
    started_ = true;
    canvas = GetComponent<engine::Canvas>();
    if (auto* parent = transform().parent()) canvasParent = parent->gameObject().GetComponent<engine::Canvas>();
    if (auto* gm = GameManager::Instance(); gm && gm->mainCamera) {
        if (canvas) canvas->worldCamera = gm->mainCamera;
        if (canvasParent) canvasParent->worldCamera = gm->mainCamera;
    }
    if (popped_) return;  // a pop before the first frame decides
    showing = !startHidden;
    if (startHidden) {
        transform().SetLocalScale(glm::vec3(minScale));
        if (minScale == 0.0f) gameObject().SetActive(false);
    }
}

void WorldLabel::PopUp() {
    // Set before the early return, so even a call that changes nothing keeps Start from applying
    // startHidden.
    if (!started_) popped_ = true;
    if (showing) return;
    showing = true;
    if (canvasParent) canvasParent->gameObject().SetActive(true);
    gameObject().SetActive(true);
    // A running pop-down would otherwise go on changing the same scale.
    engine::Tweens::Kill(&transform());
    transform().SetLocalScale(glm::vec3(minScale));
    engine::Tweens::Scale(transform(), maxScale, ANIMATION_DURATION).SetEase(engine::Ease::OutBack);
}

void WorldLabel::PopDown() {
    if (!started_) popped_ = true;
    if (!showing) return;
    showing = false;
    engine::Tweens::Kill(&transform());
    transform().SetLocalScale(glm::vec3(maxScale));
    auto t = engine::Tweens::Scale(transform(), minScale, ANIMATION_DURATION).SetEase(engine::Ease::InBack);
    // With any other minScale the shrunken label stays active and onHidden is not raised from
    // here.
    if (minScale == 0.0f) t.OnComplete([this] { Hide(); });
}

void WorldLabel::Hide() {
    gameObject().SetActive(false);
    if (canvasParent) canvasParent->gameObject().SetActive(false);
    onHidden.Invoke();
}

}  // namespace game
