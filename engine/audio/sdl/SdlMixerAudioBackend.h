#pragma once
// SdlMixerAudioBackend: plays clips through SDL_mixer on the desktop. Each
// sound takes a free mixer channel (more are allocated when all are busy), so
// one-shots overlap. Headless runs use RecordingAudioBackend instead, or set
// SDL_AUDIODRIVER=dummy before constructing this.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    struct Settings {
        int frequency = 44100;
        int outputChannels = 2;
        int chunkSize = 1024;
        int mixerChannels = 16;     // channels allocated at start
        int maxMixerChannels = 256;  // at most this many sounds at once
    };

    // Opens the audio device; throws std::runtime_error with SDL's message when it cannot.
    SdlMixerAudioBackend();
    explicit SdlMixerAudioBackend(const Settings& settings);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    std::string Name() const override { return "sdl_mixer"; }
    // Loads the clip's samples on first use; a file that cannot be decoded is
    // logged (naming the file) once and the call returns false.
    bool Play(int sourceId, const AudioClip& clip, float volume) override;
    void Stop(int sourceId) override;
    void StopAll() override;
    void SetListenerVolume(float volume) override;
    int PlayingCount(int sourceId) const override;

    // The mixer's master volume as SDL_mixer reports it (0..1).
    float ListenerVolume() const;
    int MixerChannels() const { return static_cast<int>(owners_.size()); }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int StartOnFreeChannel(Mix_Chunk* chunk);

    Settings settings_;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;  // by file path
    std::unordered_set<std::string> badFiles_;  // logged once, not retried
    std::vector<int> owners_;  // source of the last sound started on each channel
};

}  // namespace engine
