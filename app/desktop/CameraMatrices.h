#pragma once
// View and projection of a CameraView, and projection of world points to
// screen pixels (origin top left), as the renderer draws them. The camera
// looks along its +z with +x to the right, so the view keeps the scene's
// handedness on screen.
#include <glm/glm.hpp>

#include "app/desktop/FrameDescription.h"

namespace app::desktop {

class CameraMatrices {
public:
    CameraMatrices(const CameraView& camera, glm::vec2 screenSize);

    const glm::mat4& View() const { return view_; }
    const glm::mat4& Projection() const { return projection_; }
    const glm::mat4& ViewProjection() const { return viewProjection_; }
    glm::vec3 Forward() const { return forward_; }
    glm::vec3 Right() const { return right_; }
    glm::vec3 Up() const { return up_; }

    // Pixels from the top left; z is the depth from 0 (near) to 1 (far).
    glm::vec3 WorldToScreen(const glm::vec3& world) const;
    // The world point under a pixel on the near plane (orthographic: the ray
    // starts there and runs along Forward()).
    glm::vec3 ScreenToWorld(const glm::vec2& pixel, float depth = 0.0f) const;

private:
    glm::vec2 screen_;
    glm::mat4 view_, projection_, viewProjection_;
    glm::vec3 forward_, right_, up_;
};

}  // namespace app::desktop
