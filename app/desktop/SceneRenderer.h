#pragma once
// SceneRenderer: the 3D part of a frame. The sky's gradient, opaque meshes lit by one sun and a
// sky/ground ambient, flattened shadows on the ground (each pixel darkened
// once), the "_Clip" dissolve and the "_FresnelPower" rim glow, transparent
// meshes back to front, then particles as camera-facing quads.
#include <memory>

#include "app/desktop/CameraMatrices.h"
#include "app/desktop/FrameDescription.h"
#include "app/desktop/GlProgram.h"
#include "app/desktop/GpuMeshCache.h"

namespace app::desktop {

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // One camera's view into the bound framebuffer; a frame may hold several.
    void Draw(const FrameDescription& frame, const CameraMatrices& camera);
    // Ages the meshes' GPU copies; once per frame, after every view.
    void EndFrame();

private:
    void DrawSky(const FrameDescription& frame);
    void DrawMesh(const MeshDraw& draw);
    void DrawShadows(const FrameDescription& frame, const CameraMatrices& camera);
    void DrawParticles(const FrameDescription& frame, const CameraMatrices& camera);

    GpuMeshCache meshes_;
    GlProgram lit_;
    GlProgram shadow_;
    GlProgram particle_;
    GlProgram sky_;
    GLuint particleVao_ = 0, particleVbo_ = 0;
};

}  // namespace app::desktop
