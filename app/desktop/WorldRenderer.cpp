#include "app/desktop/WorldRenderer.h"

#include <GLES3/gl3.h>

#include "app/desktop/CameraMatrices.h"
#include "app/desktop/CanvasCollector.h"
#include "app/desktop/FrameCollector.h"
#include "engine/render/Camera.h"

namespace app::desktop {
namespace {

// The bound framebuffer cleared as the camera asks. background: straight alpha.
void Clear(const CameraView& view, glm::vec4 background) {
    GLbitfield mask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (view.clearFlags == engine::CameraClearFlags::SolidColor) {
        glClearColor(background.r, background.g, background.b, background.a);
        mask |= GL_COLOR_BUFFER_BIT;
    } else if (view.clearFlags == engine::CameraClearFlags::Nothing) {
        return;
    }
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(mask);
}

}  // namespace

WorldRenderer::WorldRenderer(const FontAtlas& font, const engine::SpriteCatalog& sprites) : overlay_(font, sprites) {}

void WorldRenderer::DrawOffscreen(engine::World& world, const engine::Camera& camera) {
    const RenderTarget& target = targets_.For(*camera.targetTexture);
    FrameDescription frame = FrameCollector::Collect(world, camera);
    // The flattened shadows fall on the park's ground height, wherever the
    // rig stands; over a clear background they would hang in the air.
    frame.shadows = false;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // Kept premultiplied, as everything drawn over it blends: a clear
    // background is clear whatever its colour.
    const glm::vec4& bg = frame.camera.background;
    Clear(frame.camera, glm::vec4(glm::vec3(bg) * bg.a, bg.a));
    // The camera's own aspect: the texture's, as the game computes its view with.
    CameraMatrices matrices(frame.camera, camera.pixelSize());
    scene_.Draw(frame, matrices);
}

void WorldRenderer::Draw(engine::World& world, glm::ivec2 size, const std::vector<UiDraw>& onTop) {
    targets_.Sweep();
    stats_ = {};
    for (engine::Camera* camera : FrameCollector::OffscreenCameras(world)) {
        DrawOffscreen(world, *camera);
        ++stats_.offscreenViews;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const glm::vec2 screen(size);
    FrameDescription frame = FrameCollector::Collect(world);
    CanvasCollector::Collect(world, screen, frame.ui);
    targets_.Resolve(frame.ui);
    frame.ui.insert(frame.ui.end(), onTop.begin(), onTop.end());
    glViewport(0, 0, size.x, size.y);
    // The window is opaque, whatever the camera's alpha.
    Clear(CameraView{}, glm::vec4(glm::vec3(frame.camera.background), 1.0f));
    scene_.Draw(frame, CameraMatrices(frame.camera, screen));
    overlay_.Draw(frame, screen);
    stats_.meshes = frame.meshes.size();
    for (const auto& draw : frame.meshes) {
        stats_.triangles += draw.mesh->triangles.size() / 3;
        stats_.shadowCasters += frame.shadows && draw.castShadow;
    }
    stats_.particles = frame.particles.size();
    stats_.uiItems = frame.ui.size();
    scene_.EndFrame();
}

}  // namespace app::desktop
