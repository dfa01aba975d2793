#pragma once
// CameraZoom: zooms the main camera in or out on request (bound to authored
// events such as a tutorial step).
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace game {

class CameraZoom : public engine::Component {
public:
    // Authored.
    float zoomIn = 0.0f;   // orthographic size when zoomed in
    float zoomOut = 0.0f;  // orthographic size when zoomed out
    float timeInSec = 0.0f;
    engine::Ref<engine::Camera> cam;

    void Awake() override;
    void ZoomIn();
    void ZoomOut();
    std::string TypeName() const override { return "CameraZoom"; }

private:
    void ZoomTo(float size);
};

}  // namespace game
