#pragma once
// The engine's global state a test scene starts from and leaves behind:
// preferences in memory, no named layers, every layer colliding with every
// other. Make it the scene's last member, so it is set before the scene's
// constructor builds anything and put back before the scene's World goes.
#include "engine/content/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"

namespace testsupport {

struct SceneGlobals {
    SceneGlobals() {
        engine::Preferences::UseMemory();
        engine::Layers::Reset();
        engine::Physics::ResetLayerCollisions();
    }
    ~SceneGlobals() {
        engine::Layers::Reset();
        engine::Preferences::UseMemory();
    }
    SceneGlobals(const SceneGlobals&) = delete;
    SceneGlobals& operator=(const SceneGlobals&) = delete;
};

}  // namespace testsupport
