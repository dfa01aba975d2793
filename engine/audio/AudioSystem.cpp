/*
 * Holds the process-wide audio state behind static functions: one back end, the listener volume
 * and the last source number. The volume is stored here as well as sent to the back end, so a
 * replacement can be given the same value.
 */
#include "engine/audio/AudioSystem.h"

#include <stdexcept>

namespace engine {
namespace {

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
    float listenerVolume = 1.0f;
    int lastSourceId = 0;
};

// Built on first use, so a source constructed during static initialization already finds a back
// end.
State& GetState() {
    static State state;
    return state;
}

}  // namespace

AudioBackend& AudioSystem::Backend() { return *GetState().backend; }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) throw std::invalid_argument("AudioSystem::SetBackend: null back end");
    State& s = GetState();
    s.backend = std::move(backend);
    s.backend->SetListenerVolume(s.listenerVolume);
}

RecordingAudioBackend& AudioSystem::UseRecordingBackend() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend& ref = *backend;
    SetBackend(std::move(backend));
    ref.ClearEvents();  // the listener volume handed over is not a request
    return ref;
}

void AudioSystem::Reset() {
    // Set before the new back end is installed, because SetBackend passes this value on.
    GetState().listenerVolume = 1.0f;
    UseRecordingBackend();
}

void AudioSystem::Update(double deltaSeconds) { GetState().backend->Update(deltaSeconds); }

// Reset leaves the counter alone, so numbers are not reused; the first is 1.
int AudioSystem::NewSourceId() { return ++GetState().lastSourceId; }

float AudioSystem::ListenerVolume() { return GetState().listenerVolume; }

void AudioSystem::SetListenerVolume(float volume) {
    State& s = GetState();
    s.listenerVolume = volume;
    s.backend->SetListenerVolume(volume);
}

}  // namespace engine
