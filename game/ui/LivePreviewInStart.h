#pragma once
// LivePreviewInStart: a test aid for authored scenes. In the frame the space
// key goes down it asks the live preview manager to show GOPreviewObject in
// Image, so a rig and its content can be checked without playing to an upgrade.
#include <string>

#include "engine/content/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace game {

class LivePreviewInStart : public engine::Component {
public:
    // Authored.
    engine::TemplateRef GOPreviewObject;
    engine::Ref<engine::Image> Image;

    void Update() override;
    std::string TypeName() const override { return "LivePreviewInStart"; }
};

}  // namespace game
