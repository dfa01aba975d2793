/*
 * Limits a requested global volume to 0..1, with NaN becoming 0, and keeps the result in
 * AudioSystem.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetVolume(float volume) {
    AudioSystem::SetListenerVolume(std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

float AudioListener::Volume() { return AudioSystem::ListenerVolume(); }

}  // namespace engine
