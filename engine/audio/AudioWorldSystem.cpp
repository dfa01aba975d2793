/*
 * Passes the frame time it is given to AudioSystem and keeps no state.
 */
#include "engine/audio/AudioWorldSystem.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioWorldSystem::AudioWorldSystem(World& /*world*/) {}

void AudioWorldSystem::FrameUpdate(float dt) { AudioSystem::Update(dt); }

}  // namespace engine
