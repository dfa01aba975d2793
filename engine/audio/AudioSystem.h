#pragma once
// AudioSystem: the one back end that every audio source plays through, the
// listener volume, and source numbering. Main thread only.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

class AudioSystem {
public:
    // The current back end; a RecordingAudioBackend until another is set.
    static AudioBackend& Backend();
    // Replaces the back end (the old one is closed) and gives the new one the
    // current listener volume.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Installs a fresh recording back end and returns it (tests, headless runs).
    static RecordingAudioBackend& UseRecordingBackend();
    // Back to a fresh recording back end with listener volume 1.
    static void Reset();

    // Game time passes; the frame loop calls this once per frame.
    static void Update(double deltaSeconds);

    // Whether the current back end's sounds are heard.
    static bool Audible() { return Backend().Audible(); }

    // A number no other source has; 0 is never handed out.
    static int NewSourceId();

    // Listener volume, kept here so it survives a change of back end.
    static float ListenerVolume();
    static void SetListenerVolume(float volume);
};

}  // namespace engine
