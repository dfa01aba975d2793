#pragma once
// AudioBackend: where sounds actually go. Sources are numbered by AudioSystem;
// a back end keeps, for each sound it started, the source that started it so
// one source can be stopped without touching the others.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string Name() const = 0;
    // Starts one playback of `clip` at `volume` (0..1, before the listener
    // volume) alongside whatever is playing. Returns false when it could not start.
    virtual bool Play(int sourceId, const AudioClip& clip, float volume) = 0;
    // Stops every sound started by `sourceId`.
    virtual void Stop(int sourceId) = 0;
    // Stops every sound.
    virtual void StopAll() = 0;
    // The master volume (0..1) applied on top of every sound, playing or not yet started.
    virtual void SetListenerVolume(float volume) = 0;
    // Sounds started by `sourceId` that are still playing.
    virtual int PlayingCount(int sourceId) const = 0;
    // Game time passes (the frame loop calls this through AudioSystem::Update).
    virtual void Update(double deltaSeconds) { (void)deltaSeconds; }
    // Whether what it plays is heard: false when the game runs without a
    // sound device, so a sound setting can show that nothing plays.
    virtual bool Audible() const { return true; }
};

}  // namespace engine
