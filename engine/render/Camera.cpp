/*
 * Converts points between world, viewport and screen space and builds the camera's matrices. World
 * to viewport goes through the view and projection matrices; the way back scales by the view's
 * size at the given distance and inverts only the view matrix. Screen versions add a pixel scale,
 * and rays are built from two viewport conversions. The static lookups ask the current world's
 * RenderSystem, where cameras register while enabled.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// Null as well when there is no current world or it has no RenderSystem.
Camera* Camera::main() {
    World* w = World::Current();
    RenderSystem* s = w ? w->FindSystem<RenderSystem>() : nullptr;
    return s ? s->MainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::Current();
    RenderSystem* s = w ? w->FindSystem<RenderSystem>() : nullptr;
    return s ? s->CamerasByDepth() : std::vector<Camera*>{};
}

int Camera::pixelWidth() const {
    const RenderTexture* t = targetTexture.Get();
    return t ? t->width : Screen::width();
}

int Camera::pixelHeight() const {
    const RenderTexture* t = targetTexture.Get();
    return t ? t->height : Screen::height();
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The camera's rotation and position without its scale; then z flipped so
    // that forward (+z in the world) becomes -z of the usual view space.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The inverse runs first, then the flip: a point 10 ahead of the camera ends at z = -10.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionFor(glm::vec2 size) const {
    const float a = aspectFor(size);
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClipPlane,
                          farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, glm::vec2 size) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionFor(size) * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // x and y go from -1..1 to 0..1, while z is the distance ahead, not a depth-buffer value.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v, glm::vec2 size) const {
    const float a = aspectFor(size);
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    glm::vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * a, ny * orthographicSize, -v.z};
    } else {
        // Half the view's height at distance v.z: with a 60 degree field of view and z = 10, about
        // 5.77. At z = 0 every viewport point lands on the camera itself.
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * v.z;
        view = {nx * halfHeight * a, ny * halfHeight, -v.z};
    }
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 size) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world, size), size);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 size) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen, size), size);
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport, glm::vec2 size) const {
    // Two points one unit apart in depth give the direction for both projections: parallel rays
    // when orthographic, spreading ones in perspective. The ray starts on the near plane, not at
    // the camera.
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane}, size);
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, nearClipPlane + 1.0f}, size);
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, glm::vec2 size) const {
    return ViewportPointToRay({screen.x / size.x, screen.y / size.y}, size);
}

void Camera::OnEnable() { world().GetSystem<RenderSystem>().Add(*this); }
void Camera::OnDisable() { world().GetSystem<RenderSystem>().Remove(*this); }

}  // namespace engine
