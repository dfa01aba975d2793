#pragma once
// FrameCollector: reads what the main camera sees out of the world into a
// FrameDescription: the camera, the visible mesh renderers with their
// materials' colour, opacity, "_Clip" and "_FresnelPower", and the live
// particles of the playing effects.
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
    static FrameDescription Collect(engine::World& world);
};

}  // namespace app::desktop
