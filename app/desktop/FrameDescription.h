#pragma once
// FrameDescription: everything the desktop renderer draws in one frame, taken
// from the scene by FrameCollector. Keeping the renderer on this plain record
// lets it be tested and driven without a scene.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace app::desktop {

struct CameraView {
    glm::vec3 position{0.0f, 10.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along rotation * +z
    bool orthographic = true;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // degrees, when not orthographic
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 background{0.55f, 0.75f, 0.9f, 1.0f};  // straight alpha; a texture keeps it
    glm::vec4 skyTop{0.0f};  // the sky at the top, fading to background below; alpha 0: flat
    engine::CameraClearFlags clearFlags = engine::CameraClearFlags::SolidColor;
};

struct SurfaceLook {
    glm::vec4 color{1.0f};  // rgb and opacity
    float clip = 0.0f;          // dissolve: 0 whole, 1 gone
    float fresnelPower = 0.0f;  // rim glow strength: 0 none, 1 full
    bool transparent = false;   // blended (opacity below 1 or a see-through material)
    bool lit = true;
    // A surface drawn from the world's own coordinates ("_Pattern"): 0 plain,
    // 1 paving stones, 2 grass, 3 sand, 4 planks, 5 a path's cobbles, 6 water.
    int pattern = 0;
};

struct MeshDraw {
    std::shared_ptr<const engine::Mesh> mesh;
    glm::mat4 model{1.0f};
    bool doubleSided = false;  // meshes built by code make no promise about their winding
    SurfaceLook look;
    bool castShadow = true;
};

struct ParticleDraw {
    glm::vec3 position{0.0f};
    float size = 0.2f;  // world units
    glm::vec4 color{1.0f};
};

enum class FillKind { None, Horizontal, Vertical, Radial };
enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// Canvas items (world-space labels and the screen overlay) in screen pixels,
// origin at the top left, drawn in order over the scene.
struct UiDraw {
    enum class Kind { Rect, Text } kind = Kind::Rect;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec4 color{1.0f};
    FillKind fill = FillKind::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;  // right to left, top to bottom, counter-clockwise
    float radialStart = 0.0f;  // where a radial fill starts: turns clockwise from the top
    std::string text;
    float pixelSize = 24.0f;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign valign = TextVerticalAlign::Middle;
    bool wrap = false;  // break lines between words to fit the width
    // Text effects in screen pixels (y down); a width of 0 or an offset of 0 draws none.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlinePixels = 0.0f;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowPixels{0.0f};

    // A picture: the sprite tinted by colour over min..max (already fitted
    // when it keeps its aspect). Empty: a plain rectangle of the colour.
    std::string sprite;
    glm::vec2 spriteSize{0.0f};  // the sprite's own size, canvas units
    // Nine-slice borders on screen, pixels: left, bottom, right, top. Set
    // only for a sliced image, or a bar (horizontal or vertical fill), of a
    // sprite that declares borders.
    bool sliced = false;
    glm::vec4 borderPixels{0.0f};
    glm::vec4 borderShare{0.0f};  // the same borders as shares of the sprite's width and height
    float rasterPixels = 0.0f;  // the longer side the sprite is rasterised at

    // An image showing a live preview: the texture its camera draws into,
    // instead of a sprite. Valid for the frame it was collected in.
    const engine::RenderTexture* previewTexture = nullptr;

    // Where the renderer found the sprite's pixels (page -1: not found, drawn
    // plain), or the GL texture holding the preview's pixels (0: none).
    int page = -1;
    unsigned texture = 0;
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct FrameDescription {
    CameraView camera;
    glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));  // the way the light travels
    // Shadows fall on this height: just over the paving and the paths laid
    // on the ground, so that they show on every floor of the park.
    float shadowHeight = 0.075f;
    bool shadows = true;         // off for previews: their objects stand on no ground
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<UiDraw> ui;
};

}  // namespace app::desktop
