/*
 * Tweens the camera's orthographic size to one of two authored values.
 */
#include "game/player/CameraZoom.h"

#include "engine/tween/Tween.h"

namespace game {

void CameraZoom::Awake() {
    if (!cam) cam = GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
}

void CameraZoom::ZoomIn() { ZoomTo(zoomIn); }
void CameraZoom::ZoomOut() { ZoomTo(zoomOut); }

void CameraZoom::ZoomTo(float size) {
    // Awake may have run before a main camera existed, so the lookup is repeated here.
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    // The tween callbacks hold their own reference and so need nothing from this component.
    engine::Ref<engine::Camera> c = cam;
    engine::Tweens::Float([c] { return c ? c->orthographicSize : 0.0f; },
                          [c](float v) {
                              if (c) c->orthographicSize = v;
                          },
                          size, timeInSec)
        .SetTarget(c.Get());
}

}  // namespace game
