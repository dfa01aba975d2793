#pragma once
// LivePreviewManager: shows a 3D template inside the flat interface. Each
// preview copies the preview rig (a small scene with a "Camera" and a
// "Content" child) far from the park, 100 m further along x for every rig
// placed since the list was last empty, puts a copy of the template under
// "Content" on the preview layer, and lets the rig's camera draw into a fresh
// texture that the requesting image shows. One preview per image: a new one
// replaces the old, and previews whose image is gone are closed.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace game {

class LivePreviewManager : public engine::Component {
public:
    struct RenderData {
        engine::TemplateRef ObjectTemplate;
        engine::Ref<engine::Image> RequestedBy;
        std::shared_ptr<engine::RenderTexture> ReleatedTexture;
        engine::Ref<engine::GameObject> PreviewArea;
    };

    static constexpr float RigSpacing = 100.0f;

    static LivePreviewManager* Instance() { return instance_; }

    // Authored.
    engine::Ref<engine::RenderTexture> DummyTexture;
    engine::TemplateRef GOPreview;
    engine::Ref<engine::Transform> TRPreview;
    int TargetLayer = 0;  // a mask of one layer
    engine::Ref<engine::Image> targetImage;

    // State.
    std::vector<RenderData> renders;
    int offsetMultiplier = 0;

    void ShowTexture(const engine::TemplateRef& goItem, engine::Image* target);
    void TryCloseTexture(const engine::Image* texture);
    // The stations' confetti: shown in the manager's own image.
    void ShowInOwnImage(engine::TemplateRef goItem) { ShowTexture(goItem, targetImage.Get()); }

    nlohmann::json Report() const;

    ~LivePreviewManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "LivePreviewManager"; }

private:
    void CloseUnused();
    int PreviewLayer() const;
    bool subscribed_ = false;
    static inline LivePreviewManager* instance_ = nullptr;
};

}  // namespace game
