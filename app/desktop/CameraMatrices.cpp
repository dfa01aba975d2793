/*
 * Builds a camera's matrices once, in the constructor, and then maps points both ways between
 * world and screen with them. Both directions go through the combined matrix, so they agree on the
 * pixel origin and on the depth range.
 */
#include "app/desktop/CameraMatrices.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace app::desktop {

CameraMatrices::CameraMatrices(const CameraView& camera, glm::vec2 screenSize) : screen_(screenSize) {
    forward_ = camera.rotation * glm::vec3(0, 0, 1);
    right_ = camera.rotation * glm::vec3(1, 0, 0);
    up_ = camera.rotation * glm::vec3(0, 1, 0);
    // Camera space: x right, y up, z forward (a left-handed view), which the
    // left-handed projections below map straight onto GL's clip space.
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    view_ = glm::inverse(cameraToWorld);
    // A screen of zero height would divide by zero, so it counts as square.
    float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    if (camera.orthographic) {
        float h = camera.orthographicSize;
        projection_ = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, camera.nearClip, camera.farClip);
    } else {
        projection_ = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
    }
    viewProjection_ = projection_ * view_;
}

glm::vec3 CameraMatrices::WorldToScreen(const glm::vec3& world) const {
    glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
    if (clip.w == 0.0f) clip.w = 1e-6f;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Y flips because NDC runs up and pixels run down: on an 800 by 600 screen, NDC (0, 0.5, 0)
    // becomes (400, 150, 0.5).
    return {(ndc.x * 0.5f + 0.5f) * screen_.x, (0.5f - ndc.y * 0.5f) * screen_.y, ndc.z * 0.5f + 0.5f};
}

glm::vec3 CameraMatrices::ScreenToWorld(const glm::vec2& pixel, float depth) const {
    glm::vec4 ndc{pixel.x / std::max(screen_.x, 1.0f) * 2.0f - 1.0f, 1.0f - pixel.y / std::max(screen_.y, 1.0f) * 2.0f,
                  depth * 2.0f - 1.0f, 1.0f};
    // The inverse leaves a scaled result under perspective; dividing by w restores the world
    // point.
    glm::vec4 world = glm::inverse(viewProjection_) * ndc;
    return glm::vec3(world) / world.w;
}

}  // namespace app::desktop
