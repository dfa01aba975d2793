/*
 * Plays clips through SDL_mixer, with decoded chunks cached by file path and a table noting which
 * source last used each mixer channel. Play gets the chunk, finds or allocates a channel, then
 * sets volume and owner; Stop and PlayingCount search that table. The table's length also serves
 * as the channel count, so it must grow together with the mixer.
 */
#include "engine/audio/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {
namespace {

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlMixerAudioBackend::SdlMixerAudioBackend() : SdlMixerAudioBackend(Settings{}) {}

SdlMixerAudioBackend::SdlMixerAudioBackend(const Settings& settings) : settings_(settings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("cannot start SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(settings_.frequency, MIX_DEFAULT_FORMAT, settings_.outputChannels, settings_.chunkSize) != 0) {
        // Copied before the shutdown call, which could replace the error text.
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("cannot open the audio device: " + error);
    }
    const int channels = Mix_AllocateChannels(std::max(1, settings_.mixerChannels));
    // Zero marks a channel not used yet, as AudioSystem's source numbers start at 1.
    owners_.assign(static_cast<size_t>(channels), 0);
    Mix_MasterVolume(MIX_MAX_VOLUME);
}

// Order matters: channels stop before the chunks they read are freed, and the chunks go before the
// mixer is closed.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns a pointer still owned by the cache, or null for a file that failed now or earlier.
// Failed paths are remembered, so a sound fired repeatedly is neither reloaded nor logged again.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClip& clip) {
    const std::string key = clip.Path().string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
    if (badFiles_.count(key)) return nullptr;
    // The file is opened and closed here rather than by Mix_LoadWAV: when
    // decoding fails SDL_mixer does not close a stream it was asked to free.
    SDL_RWops* file = SDL_RWFromFile(key.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk) {
        Log::Error(key + ": cannot decode the sound: " + Mix_GetError());
        badFiles_.insert(key);
        return nullptr;
    }
    chunks_.emplace(key, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk));
    return chunk;
}

int SdlMixerAudioBackend::StartOnFreeChannel(Mix_Chunk* chunk) {
    int channel = Mix_PlayChannel(-1, chunk, 0);
    // Growth doubles up to the limit, by default 16, 32, 64, 128, 256. Once the limit is reached
    // the result stays negative and Play drops the sound.
    if (channel < 0 && MixerChannels() < settings_.maxMixerChannels) {
        const int grown = Mix_AllocateChannels(std::min(settings_.maxMixerChannels, MixerChannels() * 2));
        owners_.resize(static_cast<size_t>(grown), 0);
        channel = Mix_PlayChannel(-1, chunk, 0);
    }
    return channel;
}

bool SdlMixerAudioBackend::Play(int sourceId, const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return false;
    const int channel = StartOnFreeChannel(chunk);
    if (channel < 0) {
        Log::Warning("too many sounds at once; '" + clip.Name() + "' was dropped");
        return false;
    }
    Mix_Volume(channel, ToMixVolume(volume));
    // The entry is not cleared when the sound ends, so code reading the table must also ask
    // Mix_Playing; an idle channel may still name its old source.
    owners_[static_cast<size_t>(channel)] = sourceId;
    return true;
}

void SdlMixerAudioBackend::Stop(int sourceId) {
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] == sourceId && Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
}

void SdlMixerAudioBackend::StopAll() { Mix_HaltChannel(-1); }

void SdlMixerAudioBackend::SetListenerVolume(float volume) { Mix_MasterVolume(ToMixVolume(volume)); }

float SdlMixerAudioBackend::ListenerVolume() const {
    // Passing -1 queries the master volume without changing it.
    return static_cast<float>(Mix_MasterVolume(-1)) / MIX_MAX_VOLUME;
}

int SdlMixerAudioBackend::PlayingCount(int sourceId) const {
    int count = 0;
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] == sourceId && Mix_Playing(static_cast<int>(ch))) ++count;
    return count;
}

}  // namespace engine
