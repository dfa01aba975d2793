#include "game/dinosaurs/Arrow.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/PreferenceKeys.h"

namespace game {

Arrow* Arrow::instance = nullptr;

void Arrow::Awake() {
    instance = this;
    sharderMPB = {};
    if (transform().childCount() > 0) arrowModel = &transform().GetChild(0)->gameObject();
    if (arrowModel) {
        shaderRenderer = arrowModel->GetComponent<engine::Renderer>();
        if (!shaderRenderer) shaderRenderer = arrowModel->GetComponentInChildren<engine::Renderer>(true);
    }
    // Starts from the renderer's current block, so that writing _Tiling later keeps the other
    // properties.
    if (shaderRenderer) shaderRenderer->GetPropertyBlock(sharderMPB);
}

void Arrow::OnDestroy() {
    // A later Arrow may have taken the slot in its Awake; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void Arrow::Start() {
    if (isOnTutorial && !targetTransform && !nonTutorialTarget && enclosurePurchase) targetTransform = enclosurePurchase;
}

void Arrow::FixedUpdate() {
    // Runs before the hand-over below, so a target changed there is drawn from the next physics
    // step.
    if (!disableLook) Look();
    if (!targetTransform) return;
    if (isOnTutorial && arrowAbove)
        arrowAbove->transform().SetPosition(targetTransform->position() + glm::vec3(0, AboveHeight, 0));
    if (targetTransform == enclosurePurchase && nonTutorialTarget) {
        glm::vec3 d = targetTransform->position() - transform().position();
        // The hand-over counts ground distance only, while the hide test in Look includes height.
        d.y = 0.0f;
        if (glm::length(d) < HandOverDistance) targetTransform = nonTutorialTarget;
    }
}

void Arrow::ShowModel(bool show) {
    if (arrowModel) arrowModel->SetActive(show);
}

void Arrow::Look() {
    if (!targetTransform) {
        ShowModel(false);
        return;
    }
    const glm::vec3 from = transform().position();
    const glm::vec3 to = targetTransform->position();
    if (glm::length(to - from) < HideDistance) {
        ShowModel(false);
        if (arrowAbove) arrowAbove->SetActive(false);
        return;
    }
    ShowModel(true);
    if (arrowAbove && isOnTutorial) arrowAbove->SetActive(true);
    glm::vec3 v = WayTo(from, to) - from;
    v.y = 0.0f;
    const float length = glm::length(v);
    // The arrow rides on the keeper, whose own scale would stretch it again.
    float parentScale = 1.0f;
    if (auto* parent = transform().parent()) parentScale = std::abs(parent->lossyScale().z);
    if (parentScale < 1e-6f) parentScale = 1.0f;
    transform().SetLocalScale({1.0f, 1.0f, length / parentScale});
    sharderMPB.SetVector("_Tiling", {1.0f, length / TileLength, 0.0f, 0.0f});
    if (shaderRenderer) shaderRenderer->SetPropertyBlock(sharderMPB);
    if (length > 1e-6f) {
        const float heading = std::atan2(v.x, v.z);
        transform().SetRotation(glm::angleAxis(heading, glm::vec3(0, 1, 0)));
    }
}

// The next corner of the walkable way to the target, so the arrow points
// round boulders, hedges and fences instead of through them; straight at the
// target where the mesh has no way there (or there is no mesh). The way is
// looked up again a few times a second, and whenever the target changes.
glm::vec3 Arrow::WayTo(const glm::vec3& from, const glm::vec3& to) {
    const double now = world().time().fixedTime;
    const bool stale = plannedFor_.Get() != targetTransform.Get() || now - plannedAt_ >= ReplanInterval ||
                       now < plannedAt_;
    if (stale) {
        plannedFor_ = targetTransform;
        plannedAt_ = now;
        // The keeper walks every area but the pens' insides.
        int mask = engine::NavMesh::AllAreas;
        if (const int pen = engine::NavMesh::GetAreaFromName("Enclosure"); pen >= 0) mask &= ~(1 << pen);
        if (engine::NavMesh::CalculatePath(from, to, mask, way_) == engine::NavMeshPathStatus::PathInvalid) way_.clear();
    }
    auto flat = [](glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); };
    // The first corner is where the keeper stands; the last is the end of the
    // way, where the target is (or as near it as the mesh goes).
    for (size_t i = 1; i + 1 < way_.size(); ++i)
        if (flat(way_[i], from) > CornerReached) {
            // Never shorter than a metre, never past the target.
            glm::vec3 d = way_[i] - from;
            d.y = 0.0f;
            const float leg = glm::length(d);
            const float length = std::min(std::max(leg, MinLength), flat(to, from));
            return from + d / leg * length;
        }
    return to;
}

void Arrow::SetArrowTransform(engine::Transform* target) {
    nonTutorialTarget = target;
    if (!isOnTutorial) targetTransform = target;
}

void Arrow::SetTargetTutorial(engine::Transform* target) { targetTransform = target; }

void Arrow::GetBackToNormal() {
    targetTransform = nonTutorialTarget;
    if (arrowAbove) arrowAbove->SetActive(false);
}

void Arrow::EnableDisableArrowModel(bool onOff) {
    // Switching off must also stop Look, which would otherwise show the model again at the next
    // step.
    disableLook = !onOff;
    ShowModel(onOff);
}

void Arrow::OnApplicationFocus(bool focused) {
    if (!focused) engine::Preferences::SetInt(PreferenceKeys::IsOnTutorial, isOnTutorial ? 1 : 0);
}

}  // namespace game
