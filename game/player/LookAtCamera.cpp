/*
 * Turns the object to the angles of the camera's parent, or of the camera itself when it has none,
 * skipping updates until a camera exists.
 */
#include "game/player/LookAtCamera.h"

#include "engine/scene/Transform.h"

namespace game {

void LookAtCamera::Start() {
    if (!cam) cam = engine::Camera::main();
}

void LookAtCamera::Update() {
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform& view = cam->transform();
    engine::Transform* rig = view.parent();
    transform().SetEulerAngles(rig ? rig->eulerAngles() : view.eulerAngles());
}

}  // namespace game
