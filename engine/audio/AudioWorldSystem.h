#pragma once
// AudioWorldSystem: lets game time reach the audio back end. Created by the
// first AudioSource in a world; each frame it passes the frame time to
// AudioSystem::Update, so sounds started through the recording back end end
// after their clip's length on the virtual clock.
#include "engine/scene/World.h"

namespace engine {

class AudioWorldSystem : public WorldSystem {
public:
    explicit AudioWorldSystem(World& world);
    void FrameUpdate(float dt) override;
};

}  // namespace engine
