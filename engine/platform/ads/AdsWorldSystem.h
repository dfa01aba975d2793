#pragma once
// AdsWorldSystem: drives AdsManager on the world's game time. AdsManager::Instance()
// creates it in the current world, so the frame loop calls AdsManager::Update
// once per frame; without a world the owner calls Update itself.
#include "engine/scene/World.h"

namespace engine {

class AdsWorldSystem : public WorldSystem {
public:
    explicit AdsWorldSystem(World& world);
    void FrameUpdate(float dt) override;
};

}  // namespace engine
