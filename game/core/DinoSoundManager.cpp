/*
 * Builds the name lookup and finds or adds an audio source on waking, then plays clips by name
 * through it.
 */
#include "game/core/DinoSoundManager.h"

#include "game/core/PlayerData.h"

namespace game {

void DinoSoundManager::Awake() {
    soundsDictionary.Build(clips, this);
    source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject().AddComponent<engine::AudioSource>();
}

void DinoSoundManager::PlaySound(const std::string& soundName) {
    auto clip = soundsDictionary.Find(soundName);
    // An unknown name, sound switched off or no source each end in silence.
    if (clip && PlayerData::SoundOn() && source) source->PlayOneShot(clip);
}

}  // namespace game
