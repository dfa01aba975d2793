#pragma once
// SoundManager: interface and keeper sounds by name through one audio source.
// Every play first tests the sound setting; an unknown name is logged even
// while sound is off.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "game/core/SoundDictionary.h"

namespace game {

class SoundManager : public engine::Component {
public:
    static SoundManager* Instance();

    std::vector<std::string> soundsArray;  // authored clip names
    SoundDictionary soundsDictionary;
    engine::Ref<engine::AudioSource> source;

    // Once, overlapping earlier sounds.
    static void PlaySound(const std::string& soundName);
    // `loops` times, each start clip length x 1.1 s after the previous one;
    // the setting is tested once, at the call.
    static void PlaySound(const std::string& soundName, int loops);
    // Once, scaled by volume.
    static void PlaySound(const std::string& soundName, float volume);
    static void StopAllSounds();

    void Awake() override;
    void OnDestroy() override;

private:
    // The clip when the name is registered (else logs the error and returns null).
    engine::AudioClipPtr Lookup(const std::string& soundName) const;
    engine::Routine Loop(engine::AudioClipPtr clip, int loops);
};

}  // namespace game
