/*
 * Gives each component its own source number and forwards play, stop and count requests under that
 * number to the current back end. The back end is looked up on every call, so replacing it needs
 * no change here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioWorldSystem.h"
#include "engine/base/Log.h"

namespace engine {

AudioSource::AudioSource() : sourceId_(AudioSystem::NewSourceId()) {}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), volume(other.volume), sourceId_(AudioSystem::NewSourceId()) {}

// Called for its effect: asking for the system brings it into the world, so frame time reaches the
// back end.
void AudioSource::Awake() { world().GetSystem<AudioWorldSystem>(); }

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called with a null clip", this);
        return;
    }
    PlayOneShot(*clip, volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source", this);
        return;
    }
    const float v = volume * volumeScale;
    // NaN is tested first because clamp would pass it through; a volume of 0.5 scaled by 3 gives
    // 1.5 and plays at 1.
    AudioSystem::Backend().Play(sourceId_, clip, std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f));
}

void AudioSource::Stop() { AudioSystem::Backend().Stop(sourceId_); }

int AudioSource::PlayingCount() const { return AudioSystem::Backend().PlayingCount(sourceId_); }

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
