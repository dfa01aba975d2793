#pragma once
// DinoSoundManager: a spawner's own clips on its own source. Unknown names are
// ignored silently.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "game/core/SoundDictionary.h"

namespace game {

class DinoSoundManager : public engine::Component {
public:
    std::vector<std::string> clips;  // authored clip names
    SoundDictionary soundsDictionary;
    engine::Ref<engine::AudioSource> source;

    void PlaySound(const std::string& soundName);

    void Awake() override;
};

}  // namespace game
