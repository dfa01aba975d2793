#pragma once
// Canvas: the root of an interface. A screen overlay canvas covers the
// screen and draws over the 3D view: it places its own RectTransform so that
// one canvas unit is scaleFactor pixels and world x, y are screen pixels. A
// world-space canvas is an object in the park (a label over a building, a
// health bar over a dinosaur) placed by its Transform and seen through a
// camera (worldCamera, else the main camera).
//
// Canvases on top take the pointer first: overlays over world-space ones,
// then the higher sortingOrder, then the one enabled later.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class RectTransform;

class Canvas : public Component {
public:
    // Authored.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Ref<Camera> worldCamera;

    // The outermost canvas this one lies in (itself for a root).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    float scaleFactor() const;  // pixels per canvas unit of a screen canvas
    Camera* eventCamera() const;  // world space only; null for an overlay
    RectTransform& rectTransform();

    glm::vec3 WorldToScreen(const glm::vec3& world) const;
    Ray ScreenRay(glm::vec2 screen) const;

    // An overlay root fits itself to the screen; called every frame and
    // before pointer input is routed.
    void UpdateLayout();

    uint64_t enableOrder() const { return enableOrder_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enableOrder_ = 0;
    glm::vec3 laidOutFor_{-1.0f};  // screen width, height and scale of the last layout
};

}  // namespace engine
