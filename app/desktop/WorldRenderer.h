#pragma once
// WorldRenderer: one frame of the world on the desktop. First every camera
// that draws into a texture (the live previews), lowest depth first, each
// into its own framebuffer with its own view, layers and clear colour; then
// the screen camera's view with the canvases over it, where an image showing
// a preview draws that preview's picture.
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/FrameDescription.h"
#include "app/desktop/OverlayRenderer.h"
#include "app/desktop/RenderTargetCache.h"
#include "app/desktop/SceneRenderer.h"
#include "engine/scene/World.h"

namespace app::desktop {

// What the last frame drew on the screen, for `play --stats`.
struct FrameStats {
    size_t meshes = 0;         // draw calls of the scene's meshes
    size_t triangles = 0;      // their triangles
    size_t shadowCasters = 0;  // meshes drawn a second time, flattened, as shadows
    size_t particles = 0;
    size_t uiItems = 0;        // rectangles, sprites and texts over the scene
    size_t offscreenViews = 0; // live previews drawn into textures first
};

class WorldRenderer {
public:
    WorldRenderer(const FontAtlas& font, const engine::SpriteCatalog& sprites);

    // Draws into the window's framebuffer of this size; onTop goes over the
    // canvases (the pause shade).
    void Draw(engine::World& world, glm::ivec2 size, const std::vector<UiDraw>& onTop = {});

    const RenderTargetCache& targets() const { return targets_; }
    const FrameStats& lastStats() const { return stats_; }

private:
    void DrawOffscreen(engine::World& world, const engine::Camera& camera);

    SceneRenderer scene_;
    OverlayRenderer overlay_;
    RenderTargetCache targets_;
    FrameStats stats_;
};

}  // namespace app::desktop
