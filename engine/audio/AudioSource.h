#pragma once
// AudioSource: a component that plays clips through the current audio back
// end. One-shots overlap; Stop ends every sound this source started. A source
// that is disabled, deactivated or destroyed goes silent.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    // A copy (a template instantiated) is a source of its own.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;

    // Authored: the volume of this source, 0..1, before the one-shot scale
    // and the listener volume.
    float volume = 1.0f;

    // Plays the clip once alongside whatever this source is playing, at
    // volume × volumeScale (clamped to 0..1). A null clip or a source that is
    // not active and enabled logs a warning and plays nothing.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void Stop();

    bool isPlaying() const { return PlayingCount() > 0; }
    int PlayingCount() const;
    int SourceId() const { return sourceId_; }

    void Awake() override;
    // Also runs just before the source is destroyed.
    void OnDisable() override;

private:
    int sourceId_;
};

}  // namespace engine
