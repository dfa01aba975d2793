/*
 * Forwards each frame's time step to the ads client, without ever creating one.
 */
#include "engine/platform/ads/AdsWorldSystem.h"

#include "engine/platform/ads/AdsManager.h"

namespace engine {

AdsWorldSystem::AdsWorldSystem(World& /*world*/) {}

void AdsWorldSystem::FrameUpdate(float dt) {
    if (AdsManager::HasInstance()) AdsManager::Instance().Update(dt);
}

}  // namespace engine
