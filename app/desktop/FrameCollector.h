#pragma once
// FrameCollector: reads what the main camera sees out of the world into a
// FrameDescription: the camera, the visible mesh renderers with their
// materials' colour, opacity, "_Clip" and "_FresnelPower", and the live
// particles of the playing effects. Cameras that draw into a texture (live
// previews) are collected one by one, each with its own view and layers.
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/FrameDescription.h"
#include "engine/scene/World.h"

namespace engine {
class Camera;
}

namespace app::desktop {

class FrameCollector {
public:
    // The camera the screen shows: "MainCamera" unless it draws into a
    // texture, else the deepest camera that draws to the screen.
    static engine::Camera* ScreenCamera(engine::World& world);
    // The cameras that draw into a texture that exists and is created, in the
    // order they draw: lowest depth first. All of them draw before the screen.
    static std::vector<engine::Camera*> OffscreenCameras(engine::World& world);
    // What the screen camera sees (nothing but a dark background without one).
    static FrameDescription Collect(engine::World& world);
    // What this camera sees: the layers of its culling mask, its view.
    static FrameDescription Collect(engine::World& world, const engine::Camera& camera);
};

}  // namespace app::desktop
