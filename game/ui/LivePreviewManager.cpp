/*
 * Keeps a list of running previews, each tying a requesting image to its rig and render texture.
 * ShowTexture closes what the image showed before and whatever lost its image, then builds and
 * records a new rig. Requests come in directly or through the PreviewRequests event, which is held
 * only while enabled. The list owns the textures, while cameras and images are handed bare
 * pointers, so an entry has to last as long as they draw.
 */
#include "game/ui/LivePreviewManager.h"

#include <bit>
#include <functional>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/PreviewRequests.h"

namespace game {

// Both calls are guarded, so running them again after the normal lifecycle does nothing.
LivePreviewManager::~LivePreviewManager() {
    OnDisable();
    OnDestroy();
}

void LivePreviewManager::Awake() {
    instance_ = this;
    engine::StateReport::Set("previews", [this] { return Report(); });
}

void LivePreviewManager::OnDestroy() {
    // A newer manager may have taken over the instance and the report in its Awake; an older one
    // must not remove them.
    if (instance_ != this) return;
    instance_ = nullptr;
    engine::StateReport::Remove("previews");
}

void LivePreviewManager::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    PreviewRequests::OnShowInOwnImage.Add(this, &LivePreviewManager::ShowInOwnImage);
}

void LivePreviewManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    PreviewRequests::OnShowInOwnImage.Remove(this, &LivePreviewManager::ShowInOwnImage);
}

// Only the top bit counts: a mask of 32 has bit width 6 and gives layer 5. A zero or negative mask
// gives layer 0.
int LivePreviewManager::PreviewLayer() const {
    // The mask's highest bit is the layer.
    return TargetLayer > 0 ? static_cast<int>(std::bit_width(static_cast<unsigned>(TargetLayer))) - 1 : 0;
}

void LivePreviewManager::ShowTexture(const engine::TemplateRef& goItem, engine::Image* target) {
    if (!target) {
        engine::Log::Error("A live preview was asked for without an image to show it in", this);
        return;
    }
    target->gameObject().SetActive(true);
    // Closing comes before the rig is placed: if it empties the list, the offset restarts at 0. It
    // also precedes the template check, so a request with nothing to show still ends the image's
    // old preview.
    TryCloseTexture(target);
    CloseUnused();
    if (!GOPreview || !goItem) {
        engine::Log::Error("The live preview has no rig or nothing to show", this);
        return;
    }
    std::shared_ptr<engine::RenderTexture> texture =
        DummyTexture ? engine::RenderTexture::CreateLike(*DummyTexture) : std::make_shared<engine::RenderTexture>();
    texture->Create();
    // Copies keep their templates' own places: the rig's far below the park.
    engine::GameObject* rig = world().Instantiate(*GOPreview, TRPreview.Get(), false);
    rig->transform().SetPosition(rig->transform().position() +
                                 glm::vec3(RigSpacing * static_cast<float>(offsetMultiplier), 0.0f, 0.0f));
    engine::GameObject* cameraObject = rig->FindChild("Camera");
    if (auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr) {
        camera->targetTexture = texture.get();
        camera->cullingMask = TargetLayer;
    } else {
        engine::Log::Error("The preview rig has no \"Camera\" child with a camera", this);
    }
    target->texture = texture.get();
    engine::GameObject* content = rig->FindChild("Content");
    engine::GameObject* item = world().Instantiate(*goItem, content ? &content->transform() : &rig->transform(), false);
    const int layer = PreviewLayer();
    std::function<void(engine::GameObject&)> setLayer = [&](engine::GameObject& o) {
        o.SetLayer(layer);
        for (size_t i = 0; i < o.transform().childCount(); ++i) setLayer(o.transform().GetChild(i)->gameObject());
    };
    // The camera draws only TargetLayer, so children left on other layers would be missing from
    // the picture.
    setLayer(*item);
    renders.push_back({goItem, target, texture, rig});
    ++offsetMultiplier;
}

void LivePreviewManager::TryCloseTexture(const engine::Image* texture) {
    for (auto it = renders.begin(); it != renders.end(); ++it) {
        const bool match = texture ? it->RequestedBy.Get() == texture : !it->RequestedBy;
        if (!match) continue;
        if (it->ReleatedTexture) it->ReleatedTexture->Release();
        if (it->PreviewArea) engine::Destroy(it->PreviewArea.Get());
        renders.erase(it);
        break;
    }
    // Reset only when empty: with rigs offset by 0 and 100, closing the first leaves the
    // multiplier at 2, so the next goes to 200 and not onto the second.
    if (renders.empty()) offsetMultiplier = 0;
}

// Each preview whose image is gone closes the first one left without an image.
void LivePreviewManager::CloseUnused() {
    // Counted up front because each close erases from the list.
    size_t gone = 0;
    for (const auto& r : renders) gone += r.RequestedBy ? 0 : 1;
    for (size_t i = 0; i < gone; ++i) TryCloseTexture(nullptr);
}

nlohmann::json LivePreviewManager::Report() const {
    nlohmann::json offsets = nlohmann::json::array();
    for (const auto& r : renders)
        offsets.push_back(r.PreviewArea ? r.PreviewArea->transform().position().x : 0.0f);
    return {{"count", renders.size()}, {"offsets", offsets}};
}

}  // namespace game
