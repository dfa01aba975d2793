/*
 * Routes static play calls to the manager that woke last, which finds the clip in its own
 * dictionary and plays it through its audio source. Awake has to run first: until then the static
 * calls return without a sound or a log entry.
 */
#include "game/core/SoundManager.h"

#include "engine/base/Log.h"
#include "game/core/PlayerData.h"

namespace game {
namespace {
// A Ref, so a world torn down without lifecycle calls leaves no dangling manager.
engine::Ref<SoundManager> instance;
}

SoundManager* SoundManager::Instance() { return instance.Get(); }

void SoundManager::Awake() {
    instance = this;
    soundsDictionary.Build(soundsArray, this);
    source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject().AddComponent<engine::AudioSource>();
}

void SoundManager::OnDestroy() {
    // A manager that woke later may have taken the place, and it must keep it.
    if (instance.Get() == this) instance.Reset();
}

engine::AudioClipPtr SoundManager::Lookup(const std::string& soundName) const {
    auto clip = soundsDictionary.Find(soundName);
    if (!clip) engine::Log::Error("there is no sound called: '" + soundName + "'", this);
    return clip;
}

void SoundManager::PlaySound(const std::string& soundName) {
    if (!instance) return;
    auto clip = instance->Lookup(soundName);
    if (clip && PlayerData::SoundOn() && instance->source) instance->source->PlayOneShot(clip);
}

// An int picks this overload: PlaySound(name, 2) plays twice, while PlaySound(name, 2.0f) plays
// once with volume 2. A count of zero or less plays nothing.
void SoundManager::PlaySound(const std::string& soundName, int loops) {
    if (!instance) return;
    auto clip = instance->Lookup(soundName);
    if (clip && PlayerData::SoundOn()) instance->StartRoutine(instance->Loop(clip, loops));
}

void SoundManager::PlaySound(const std::string& soundName, float volume) {
    if (!instance) return;
    auto clip = instance->Lookup(soundName);
    if (clip && PlayerData::SoundOn() && instance->source) instance->source->PlayOneShot(clip, volume);
}

void SoundManager::StopAllSounds() {
    if (instance && instance->source) instance->source->Stop();
}

engine::Routine SoundManager::Loop(engine::AudioClipPtr clip, int loops) {
    for (int i = 0; i < loops; ++i) {
        if (source) source->PlayOneShot(clip);
        // A 2 s clip starts again after 2.2 s, which leaves a gap of 0.2 s.
        co_await engine::Wait(clip->Length() * 1.1);
    }
}

}  // namespace game
