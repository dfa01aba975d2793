#pragma once
// Camera: looks along its object's forward axis (+z) with y up, either
// orthographic (orthographicSize is half the view's height in world units) or
// perspective (vertical fieldOfView in degrees). It draws the layers in
// cullingMask into the screen, or into targetTexture when one is set (a live
// preview); cameras with a lower depth draw first.
//
// Coordinates: viewport (0, 0) is the bottom left and (1, 1) the top right of
// the view, z the distance in front of the camera along its forward axis;
// screen points are viewport points times the pixel size (the target
// texture's, else the Screen's), origin bottom left.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    // Authored.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // The sky at the top of a cleared view, blended down to backgroundColor
    // at the bottom; an alpha of 0 (the default) clears to one flat colour.
    glm::vec4 skyTopColor{0.0f};
    int cullingMask = -1;  // every layer
    float depth = 0.0f;
    Ref<RenderTexture> targetTexture;

    // The first active camera tagged "MainCamera" in the current world, or null.
    static Camera* main();
    // Active cameras of the current world, lowest depth first.
    static std::vector<Camera*> allCameras();

    bool CullsLayer(int layer) const { return layer >= 0 && layer < 32 && ((unsigned(cullingMask) >> layer) & 1u); }
    int pixelWidth() const;
    int pixelHeight() const;
    glm::vec2 pixelSize() const { return {float(pixelWidth()), float(pixelHeight())}; }
    float aspect() const { return aspectFor(pixelSize()); }

    glm::mat4 worldToCameraMatrix() const;  // to a view space that looks down -z
    glm::mat4 projectionMatrix() const { return projectionFor(pixelSize()); }
    glm::mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum(viewProjection()); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const { return WorldToViewportPoint(world, pixelSize()); }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const { return ViewportToWorldPoint(viewport, pixelSize()); }
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenPoint(world, pixelSize()); }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return ScreenToWorldPoint(screen, pixelSize()); }
    glm::vec3 ViewportToScreenPoint(const glm::vec3& v) const { return ViewportToScreenPoint(v, pixelSize()); }
    glm::vec3 ScreenToViewportPoint(const glm::vec3& s) const { return ScreenToViewportPoint(s, pixelSize()); }
    Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(screen, pixelSize()); }
    Ray ViewportPointToRay(const glm::vec2& viewport) const { return ViewportPointToRay(viewport, pixelSize()); }

    // The same for a given pixel size (which also sets the aspect).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, glm::vec2 size) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport, glm::vec2 size) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 size) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 size) const;
    static glm::vec3 ViewportToScreenPoint(const glm::vec3& v, glm::vec2 size) { return {v.x * size.x, v.y * size.y, v.z}; }
    static glm::vec3 ScreenToViewportPoint(const glm::vec3& s, glm::vec2 size) { return {s.x / size.x, s.y / size.y, s.z}; }
    Ray ScreenPointToRay(const glm::vec2& screen, glm::vec2 size) const;
    Ray ViewportPointToRay(const glm::vec2& viewport, glm::vec2 size) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspectFor(glm::vec2 size) const { return size.y > 0.0f ? size.x / size.y : 1.0f; }
    glm::mat4 projectionFor(glm::vec2 size) const;
};

}  // namespace engine
