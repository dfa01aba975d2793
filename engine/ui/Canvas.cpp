/*
 * Sizes a root overlay canvas to the screen and converts points between world and screen. Nested
 * canvases take scale, mode and camera from their topmost canvas, so those queries go through
 * rootCanvas first. Enabling registers the canvas with the world's EventSystem and forces a
 * layout; disabling removes it.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Climbs to the top without stopping at the first hit, so the outermost canvas wins and
    // parents without one are skipped.
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFor({float(Screen::width()), float(Screen::height())}) : 1.0f;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return nullptr;
    return root->worldCamera ? root->worldCamera.Get() : Camera::main();
}

RectTransform& Canvas::rectTransform() {
    RectTransform* r = GetComponent<RectTransform>();
    return r ? *r : *gameObject().AddComponent<RectTransform>();
}

glm::vec3 Canvas::WorldToScreen(const glm::vec3& world) const {
    if (rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return world;
    const Camera* cam = eventCamera();
    return cam ? cam->WorldToScreenPoint(world) : world;
}

Ray Canvas::ScreenRay(glm::vec2 screen) const {
    if (rootCanvas()->renderMode == RenderMode::WorldSpace)
        if (const Camera* cam = eventCamera()) return cam->ScreenPointToRay(screen);
    // Starts at z -1 facing +z, so it meets the overlay's z = 0 plane at the same x and y.
    return {{screen, -1.0f}, {0.0f, 0.0f, 1.0f}};
}

void Canvas::UpdateLayout() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    const glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const float scale = scaleFactor();
    RectTransform& r = rectTransform();
    const glm::vec2 size = screen / scale;
    const glm::vec3 now(screen, scale);
    // The size is compared too, so a sizeDelta changed elsewhere is put back even when screen and
    // scale are unchanged.
    if (laidOutFor_ == now && r.sizeDelta() == size) return;
    laidOutFor_ = now;
    // At 1920x1080 and scale 2, the rect is 960x540 units, centred at (960, 540) and scaled by 2
    // to cover the screen.
    transform().SetPosition({screen * 0.5f, 0.0f});
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalScale({scale, scale, 1.0f});
    r.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    r.SetPivot(glm::vec2(0.5f));
    r.SetSizeDelta(size);
}

void Canvas::Awake() { rectTransform(); }

void Canvas::OnEnable() {
    auto& events = world().GetSystem<EventSystem>();
    enableOrder_ = events.NextEnableOrder();
    events.Add(*this);
    // No real screen size is negative, so the next UpdateLayout can't return early.
    laidOutFor_ = glm::vec3(-1.0f);
    UpdateLayout();
}

void Canvas::OnDisable() { world().GetSystem<EventSystem>().Remove(*this); }

}  // namespace engine
